#pragma once
// What a take-in benchmark installs once per program (a silent message
// service and the registries the take-in fills), and the files it writes.

#include "app/takein/Takeininstall.h"
#include "organize/Organizeinstall.h"
#include "platform/Messageservice.h"
#include "strata/Stratainstall.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace takeinbench {

inline void installTakeInOnce()
{
    static bool done = false;
    if (done)
        return;
    static quarn::platform::SilentMessageService silent;
    quarn::platform::setMessageService(&silent);
    organize::InstallOrganizeFramework();
    stratagraphy::InstallStrataFramework();
    takein::InstallTakeIn();
    done = true;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A water-content sheet of sample T-index at site B-1 (folder BRG0001) with
// the fields its reader requires; survey and tester as given (another
// tester gives a corrected copy other bytes of the same test).
inline QByteArray waterContentSheet(int index, const QString& survey, const QString& tester)
{
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<!DOCTYPE 含水比試験データシート情報 SYSTEM \"A1203_03.DTD\">\r\n"
                       "<含水比試験データシート情報 DTD_version=\"03\"><標題情報 DTD_version=\"03\">"
                       "<試験コード>A1203</試験コード><試験名称>含水比試験</試験名称>") +
        QStringLiteral("<調査件名>%1</調査件名>").arg(survey) +
        QStringLiteral("<試験開始年月日>2016-04-06</試験開始年月日><試験終了年月日>2016-04-06</試験終了年月日>") +
        QStringLiteral("<試験者>%1</試験者>").arg(tester) +
        QStringLiteral("<調査業者名>業者</調査業者名><発注機関名称>発注者</発注機関名称>"
                       "<位置情報><地点名>B-1</地点名><フォルダ名>BRG0001</フォルダ名>"
                       "<経度><経度_度>136</経度_度><経度_分>28</経度_分><経度_秒>49.4000</経度_秒></経度>"
                       "<緯度><緯度_度>35</緯度_度><緯度_分>59</緯度_分><緯度_秒>12.2000</緯度_秒></緯度>"
                       "<経緯度取得方法><経緯度取得方法_コード>02</経緯度取得方法_コード>"
                       "<経緯度取得方法_説明></経緯度取得方法_説明></経緯度取得方法>"
                       "<経緯度読取精度>1</経緯度読取精度><測地系>1</測地系><標高>10.00</標高>"
                       "<ローカル座標><座標定義></座標定義><座標></座標></ローカル座標>") +
        QStringLiteral("<試料番号>T-%1</試料番号>").arg(index) +
        QStringLiteral("<上端深度>%1.00</上端深度><下端深度>%1.50</下端深度>").arg(index + 1) +
        QStringLiteral("</位置情報></標題情報><試験情報></試験情報></含水比試験データシート情報>\r\n");
    return text.toUtf8();
}

} // namespace takeinbench
