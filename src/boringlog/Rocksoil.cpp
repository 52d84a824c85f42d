#include "boringlog/Rocksoil.h"

#include "platform/Messageservice.h"
#include "platform/Quarnerror.h"

namespace quarn {

TSInt::TSInt() : TInt(NoValueInt, KindMaskInt) {}

TSInt::TSInt(int32_t value, int32_t status) : TInt(value, KindMaskInt), Status(status) {}

TSInt::TSInt(const TSInt& other) = default;

TSInt& TSInt::operator=(const TSInt& other)
{
    if (this != &other) {
        TInt::operator=(other);
        Status = other.Status;
    }
    return *this;
}

TSInt::~TSInt() = default;

TSIntPair::TSIntPair(int32_t first, int32_t second) : First(first, 99), Second(second, 99) {}

TSIntPair& TSIntPair::operator=(const TSIntPair& other)
{
    if (this != &other) {
        First = other.First;
        Second = other.Second;
    }
    return *this;
}

void TSIntPair::Set(int32_t first, int32_t second)
{
    First = TSInt(first, 99);
    Second = TSInt(second, 99);
}

TRockClass& TRockClass::operator=(const TRockClass& other)
{
    if (this != &other) {
        Rock = other.Rock;
        Form = other.Form;
        MRock = other.MRock;
        MForm = other.MForm;
    }
    return *this;
}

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
        return 0;
    }
}

TRockSoilPart::TRockSoilPart()
{
    Reset();
}

TRockSoilPart& TRockSoilPart::operator=(const TRockSoilPart& other)
{
    if (this != &other) {
        Kind = other.Kind;
        Classes = other.Classes;
    }
    return *this;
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

TRockSoil& TRockSoil::operator=(const TRockSoil& other)
{
    if (this != &other) {
        TBasicDepthDataObject::operator=(other);
        Name = other.Name;
        Symbol = other.Symbol;
        Rocks = other.Rocks;
        Codes = other.Codes;
    }
    return *this;
}

TRockSoil::~TRockSoil() = default;

int TRockSoil::GetRockCount() const
{
    return static_cast<int>(Rocks.size());
}

TRockSoilPart& TRockSoil::GetRock(int index)
{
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

TRockSoilPart& TRockSoil::AppendEmptyRock()
{
    return Rocks.emplace_back();
}

TRockSoilPart& TRockSoil::SetRock(const TRockSoilPart& part)
{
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
