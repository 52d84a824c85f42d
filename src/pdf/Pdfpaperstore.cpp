/*
 * Looks paper sizes up in a fixed table by exact match and keeps custom sizes in a list whose
 * position is the index handed out. Table rows hold the short side first, so a search sorts its
 * two sides before comparing, and reading a size swaps them back for landscape.
 */
#include "pdf/Pdfpaperstore.h"

namespace quarn::pdf {

namespace {

struct Paper {
    int id;
    std::uint32_t shortSide;
    std::uint32_t longSide;
};

// The row with id 0 ends both scans; new rows go before it, short side first.
constexpr Paper kPapers[] = {
    {1, 10500, 14800},  {2, 14800, 21000},  {3, 21000, 29700},   {4, 29700, 42000},    {5, 42000, 59400},
    {6, 59400, 84100},  {7, 84100, 118900}, {8, 12800, 18200},   {9, 18200, 25700},    {10, 25700, 36400},
    {11, 36400, 51500}, {12, 51500, 72800}, {13, 72800, 103000}, {14, 103000, 145600}, {15, 21590, 27940},
    {16, 21590, 35560}, {0, 0, 0},
};

} // namespace

// 29700 x 21000 is wide, so it is compared as 21000, 29700 and gives id 3 with landscape true.
bool TPaperStore::FindStandardPaper(std::uint32_t width, std::uint32_t height, int& id, bool& landscape) const
{
    const bool wide = width >= height;
    const std::uint32_t shortSide = wide ? height : width;
    const std::uint32_t longSide = wide ? width : height;
    for (const Paper* p = kPapers; p->id != 0; ++p) {
        if (p->shortSide == shortSide && p->longSide == longSide) {
            id = p->id;
            landscape = wide;
            return true;
        }
    }
    return false;
}

bool TPaperStore::GetStandardPaperSize(int id, bool landscape, std::uint32_t& width, std::uint32_t& height) const
{
    for (const Paper* p = kPapers; p->id != 0; ++p) {
        if (p->id == id) {
            width = landscape ? p->longSide : p->shortSide;
            height = landscape ? p->shortSide : p->longSide;
            return true;
        }
    }
    return false;
}

int TPaperStore::AddCustomPaper(std::uint32_t width, std::uint32_t height)
{
    // Order counts here: 100 x 200 and 200 x 100 get separate indexes.
    for (std::size_t i = 0; i < custom_.size(); ++i) {
        if (custom_[i].first == width && custom_[i].second == height)
            return int(i);
    }
    try {
        custom_.emplace_back(width, height);
    } catch (...) {
        return -2;
    }
    return int(custom_.size()) - 1;
}

bool TPaperStore::GetCustomPaperSize(int index, bool landscape, std::uint32_t& width, std::uint32_t& height) const
{
    // The cast turns a negative index, such as the -2 of a failed AddCustomPaper, into a huge
    // number, so one comparison rejects both ends.
    if (static_cast<std::uint32_t>(index) >= custom_.size())
        return false;
    const auto& paper = custom_[std::size_t(index)];
    width = landscape ? paper.second : paper.first;
    height = landscape ? paper.first : paper.second;
    return true;
}

} // namespace quarn::pdf
