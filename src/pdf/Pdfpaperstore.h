#pragma once
// Standard paper sizes by id (1 A6 ... 7 A0, 8 JIS B6 ... 14 JIS B0,
// 15 Letter, 16 Legal) and the custom sizes a document uses, in 1/100 mm.
// Id 17 stands for a custom paper at the callers and has no table row.

#include <cstdint>
#include <utility>
#include <vector>

namespace quarn::pdf {

class TPaperStore {
public:
    virtual ~TPaperStore() = default;
    // Whether width x height is a standard paper in either orientation;
    // landscape when width >= height. Outputs untouched when not found.
    bool FindStandardPaper(std::uint32_t width, std::uint32_t height, int& id, bool& landscape) const;
    bool GetStandardPaperSize(int id, bool landscape, std::uint32_t& width, std::uint32_t& height) const;
    // The index of this exact width and height, registered first when new;
    // -2 when it cannot be registered.
    int AddCustomPaper(std::uint32_t width, std::uint32_t height);
    bool GetCustomPaperSize(int index, bool landscape, std::uint32_t& width, std::uint32_t& height) const;
    std::size_t CustomPaperCount() const { return custom_.size(); }

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> custom_;
};

} // namespace quarn::pdf
