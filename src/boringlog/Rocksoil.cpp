/*
 * Implements the list handling of a layer's parts and of the rock-class entries inside each part.
 * Adding and replacing return a reference into the vector, which the next change to that vector
 * can invalidate. A part starts with one empty entry, so its first entry can be used straight
 * away.
 */
#include "boringlog/Rocksoil.h"

#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

#include <utility>

namespace quarn {

int32_t TRockClass::GetCode(int32_t codeType) const
{
    switch (codeType) {
    case 1:
        return Rock.GetRawValue();
    case 2:
        return Form.GetRawValue();
    case 3:
        return MRock.GetRawValue();
    case 4:
        return MForm.GetRawValue();
    default:
        // Differs from an empty code, which gives the no-value number instead of 0.
        return 0;
    }
}

TRockSoilPart::TRockSoilPart()
{
    Reset();
}

TRockClass& TRockSoilPart::Reset()
{
    Classes.clear();
    Kind = 1;
    return Classes.emplace_back();
}

int TRockSoilPart::GetRockClassCount() const
{
    return static_cast<int>(Classes.size());
}

TRockClass& TRockSoilPart::GetRockClass(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= Classes.size()) {
        // The same text goes to the user and into the exception, before anything is changed.
        const QString text = QStringLiteral("error rockclass access");
        platform::messageService().showMessage(text);
        throw EQuarnError(text);
    }
    return Classes[static_cast<size_t>(index)];
}

TRockClass& TRockSoilPart::AddEmptyRockClass()
{
    return Classes.emplace_back();
}

TRockClass& TRockSoilPart::AddRockClass(const TRockClass& entry)
{
    // The temporary is complete before the list grows, so entry may refer to an element of this
    // list.
    return Classes.emplace_back(TRockClass(entry));
}

TRockClass& TRockSoilPart::SetRockClass(const TRockClass& entry, bool resetKind)
{
    // The entry may be one of our own: copy it before the list is cleared.
    TRockClass copy(entry);
    Classes.clear();
    if (resetKind)
        Kind = 1;
    return Classes.emplace_back(std::move(copy));
}

int TRockSoil::GetRockCount() const
{
    return static_cast<int>(Rocks.size());
}

TRockSoilPart& TRockSoil::GetRock(int index)
{
    // Makes index 0 usable on a new layer; the range check below would otherwise throw.
    if (index == 0 && Rocks.empty())
        return Rocks.emplace_back();
    if (index < 0 || static_cast<size_t>(index) >= Rocks.size())
        throw EQuarnError(QStringLiteral("rock part index %1 outside %2 parts").arg(index).arg(Rocks.size()));
    return Rocks[static_cast<size_t>(index)];
}

TRockSoilPart& TRockSoil::AppendRock(const TRockSoilPart& part)
{
    return Rocks.emplace_back(TRockSoilPart(part));
}

TRockSoilPart& TRockSoil::AppendRock(TRockSoilPart&& part)
{
    return Rocks.emplace_back(std::move(part));
}

TRockSoilPart& TRockSoil::AppendEmptyRock()
{
    return Rocks.emplace_back();
}

TRockSoilPart& TRockSoil::SetRock(const TRockSoilPart& part)
{
    // Copied before the clear, since part may be one of this layer's own.
    TRockSoilPart copy(part);
    Rocks.clear();
    return Rocks.emplace_back(std::move(copy));
}

TRockSoilPart& TRockSoil::ResetRocks()
{
    Rocks.clear();
    return Rocks.emplace_back();
}

} // namespace quarn
