#pragma once
// Stand-in of the hatch data set until the hatch set lands: an empty set
// whose loading finds nothing (false, without a message). The document holds
// it by value and loads it when it is made; a copied document keeps an empty
// one. The real set (foundation/Boringhachdata.h) replaces this header; the
// document's include is the one line to change.

class TBoringHachData {
public:
    TBoringHachData() = default;
    TBoringHachData(const TBoringHachData&) = delete;
    TBoringHachData& operator=(const TBoringHachData&) = delete;

    // Loads the default set ("default_e.vrhach" with the English flag) and
    // merges an updated one; false on failure.
    bool LoadWithUpdate(bool /*english*/) { return false; }
    bool IsEmpty() const { return true; }
};
