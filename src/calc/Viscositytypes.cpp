#include "calc/Viscositytypes.h"

namespace calc::viscosity {

ecTriaxialCalcMethod TriaxialCalcMethodFromText(const QString& text)
{
    ecTriaxialCalcMethod value = ecTriaxialCalcMethod::undefined;
    quarn::param::TSetParamFuncObject<ecTriaxialCalcMethod, QString>().FromText(text, value);
    return value;
}

QString TriaxialCalcMethodToText(ecTriaxialCalcMethod value)
{
    QString text;
    quarn::param::TSetParamFuncObject<ecTriaxialCalcMethod, QString>().ToText(value, text);
    return text;
}

ecNValueCalcMethod NValueCalcMethodFromText(const QString& text)
{
    ecNValueCalcMethod value = ecNValueCalcMethod::undefined;
    quarn::param::TSetParamFuncObject<ecNValueCalcMethod, QString>().FromText(text, value);
    return value;
}

QString NValueCalcMethodToText(ecNValueCalcMethod value)
{
    QString text;
    quarn::param::TSetParamFuncObject<ecNValueCalcMethod, QString>().ToText(value, text);
    return text;
}

const std::shared_ptr<QStringList>& GetMethodCaptions()
{
    static const std::shared_ptr<QStringList> captions = std::make_shared<QStringList>(QStringList{
        QStringLiteral("三軸圧縮試験より"), QStringLiteral("一軸圧縮強さより"), QStringLiteral("せん断試験より"),
        QStringLiteral("代表N値より"), QStringLiteral("一般値より"), QStringLiteral("直接指定・参照値")});
    return captions;
}

QString MethodCaption(int method)
{
    const auto& captions = GetMethodCaptions();
    return method >= 0 && method < captions->size() ? captions->at(method) : QString();
}

QString MethodClassName(int method)
{
    static const char* const names[] = {
        "by_triaxial_compression", "by_uniaxial_compression", "by_share_test", "by_n_value", "by_table", "by_user"};
    return method >= 0 && method < MethodCount ? QString::fromLatin1(names[method]) : QString();
}

QString SheetName()
{
    return QStringLiteral("粘着力");
}

QString SheetUnit()
{
    return QStringLiteral("kN/m^2");
}

QString ResultCaption()
{
    return QStringLiteral("粘着力");
}

QString CoarseZeroNote()
{
    return QStringLiteral("粗粒土の粘着力は0とした");
}

QString RockZeroNote()
{
    return QStringLiteral("岩石の粘着力は0とした");
}

QString BadTypeNote()
{
    return QStringLiteral("土質・岩種の指定が正しくない");
}

QString LimitNotePhrase()
{
    return QStringLiteral("以下を設定します");
}

QString RemoveNote(const QString& text, const QString& note)
{
    if (note.isEmpty())
        return text;
    QString out = text;
    out.remove(note, Qt::CaseSensitive);
    return out;
}

} // namespace calc::viscosity
