#pragma once
// The fill colour of a PDF document while it is recorded. The fill sets are
// bookkeeping only: nothing outside the manager reads them and they never
// reach the file.

#include <cstdint>
#include <memory>
#include <vector>

namespace quarn::pdf {

class TBasicFillSet {
public:
    virtual ~TBasicFillSet() = default;
    int id = -2;
    int kind = 0;
};

class TBaseFillSet : public TBasicFillSet {};

struct TFillState {
    std::shared_ptr<TBasicFillSet> set;
    std::uint32_t colour = 0; // 0x00BBGGRR
};

std::shared_ptr<TBasicFillSet> MakeBaseFillSet(int kind);

class TFillManager {
public:
    TFillManager();
    virtual ~TFillManager() = default;
    void Clear();
    void Reset();
    // False above 0xFFFFFF; the colour stays.
    bool SetColor(std::uint32_t colour);
    TFillState& Current();
    bool SetKind(int kind);
    std::shared_ptr<TBasicFillSet> FindSet(int kind) const;
    bool CreateSet(int kind);
    int AddSet(const std::shared_ptr<TBasicFillSet>& set);
    const std::vector<std::shared_ptr<TBasicFillSet>>& Sets() const { return sets_; }

private:
    int nextId_ = 0;
    std::vector<std::shared_ptr<TBasicFillSet>> sets_;
    TFillState current_;
};

} // namespace quarn::pdf
