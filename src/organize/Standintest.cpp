#include "organize/Standintest.h"

#include "dataio/Xmldocument.h"
#include "organize/Basicdata.h"
#include "values/Numtext.h"

#include <set>

namespace organize {

namespace {

bool isCommonKey(const QString& key)
{
    static const QStringList common{QStringLiteral("site"),     QStringLiteral("sample_name"),
                                    QStringLiteral("st_depth"), QStringLiteral("ed_depth"),
                                    QStringLiteral("ct_depth"), QStringLiteral("reject"),
                                    QStringLiteral("comment")};
    return common.contains(key);
}

QString childText(quarn::TXmlNode* element, const QString& name)
{
    quarn::TXmlNode* child = element->FindChild(name);
    return child ? child->text : QString();
}

} // namespace

TStandInTest::TStandInTest(const QString& key, const QString& name, const QString& code, ecTestType testType)
    : TSimpleTest(key, name, code, QString(key).replace(QStringLiteral("_test"), QString()) + QStringLiteral("_data"),
                  name)
{
    SetTestType(testType);
}

TStandInTest::TStandInTest(const TStandInTest& source) : TSimpleTest(source), formats_(source.formats_)
{
    if (source.kept_) {
        kept_ = std::make_unique<quarn::TXmlNode>();
        kept_->AssignTree(*source.kept_);
    }
}

TStandInTest::~TStandInTest() = default;

std::shared_ptr<TBasicTest> TStandInTest::Clone() const
{
    return std::make_shared<TStandInTest>(*this);
}

bool TStandInTest::BuildDataKeys()
{
    BeginDataKeys();
    for (const TValueFormat& format : formats_)
        GetDataKeys().AddKey(format.key);
    EndDataKeys();
    return true;
}

bool TStandInTest::DefineValueFormats(TSimpleData* row)
{
    if (!row)
        return false;
    for (const TValueFormat& format : formats_)
        row->DefineValueFormat(format.key, format.kind, format.digits, format.secondDigits);
    return true;
}

void TStandInTest::LearnFormats(quarn::TXmlNode* element)
{
    formats_.clear();
    quarn::TXmlNode* data = element->FindChild(QStringLiteral("data"));
    if (!data)
        return;
    quarn::TXmlNode* firstRow = nullptr;
    for (int i = 0; i < data->GetCount() && !firstRow; ++i) {
        if (data->GetChild(i)->kind == quarn::XmlKindElement)
            firstRow = data->GetChild(i);
    }
    if (!firstRow)
        return;
    SetRowElementName(firstRow->name);
    quarn::TXmlNode* datas = firstRow->FindChild(QStringLiteral("datas"));
    if (!datas)
        return;
    std::set<QString> seen;
    for (int i = 0; i < datas->GetCount(); ++i) {
        quarn::TXmlNode* value = datas->GetChild(i);
        if (value->kind != quarn::XmlKindElement || isCommonKey(value->name) || !seen.insert(value->name).second)
            continue;
        TValueFormat format;
        format.key = value->name;
        format.kind = quarn::ValiantTypeFromName(childText(value, QStringLiteral("data_type")), 0);
        format.digits = quarn::TextToInt(childText(value, QStringLiteral("sub_decimals")), 1);
        format.secondDigits = quarn::TextToInt(childText(value, QStringLiteral("exp_digits")), 2);
        if (format.digits < 0 || format.digits > quarn::MaxFixDecimals)
            format.digits = 1;
        formats_.push_back(format);
    }
}

bool TStandInTest::ReadXml(quarn::TXmlNode* element)
{
    if (!element)
        return false;
    LearnFormats(element);
    BuildDataKeys();
    if (!TSimpleTest::ReadXml(element))
        return false;
    kept_ = std::make_unique<quarn::TXmlNode>();
    kept_->AssignTree(*element);
    return true;
}

bool TStandInTest::WriteXml(quarn::TXmlNode* element)
{
    if (!kept_)
        return TSimpleTest::WriteXml(element);
    if (!element)
        return false;
    for (int i = 0; i < kept_->GetCount(); ++i) {
        const quarn::TXmlNode* child = kept_->GetChild(i);
        // The id and tag are written by the save itself.
        if (child->kind == quarn::XmlKindElement && (child->name == u"id" || child->name == u"tag"))
            continue;
        element->AddTree(*child);
    }
    return true;
}

void TStandInTest::DeleteDataOfSite(TSite* site)
{
    std::set<QString> removed;
    for (const auto& row : Rows()) {
        if (row->GetSite() == site)
            removed.insert(QString::number(row->GetId()));
    }
    TSimpleTest::DeleteDataOfSite(site);
    if (!kept_ || removed.empty())
        return;
    quarn::TXmlNode* data = kept_->FindChild(QStringLiteral("data"));
    if (!data)
        return;
    for (int i = data->GetCount() - 1; i >= 0; --i) {
        quarn::TXmlNode* row = data->GetChild(i);
        quarn::TXmlNode* id = row->FindChild(QStringLiteral("id"));
        if (id && removed.count(id->text.trimmed()))
            data->DeleteChild(i);
    }
}

} // namespace organize
