#pragma once
// Take-in transactions: opening a project file and every take-in of delivered
// files run on another document (a fresh one, or a deep copy of the default
// document) that the default document takes over only when the work
// succeeded; the other document is released in every case, also when an
// exception passes through, and the default document is current again. The
// operations are members of TDataManager (Datamanager.h); the importers are
// reached through Importseam.h.
//
// Messages shown here (through the platform's message service):

#include <QString>

namespace takein {

// "選択したファイルはインポートできない種類です(" + the file + ")": several files
// are chosen at once, so each refusal names its own.
QString UnknownKindMessage(const QString& path);
// "'" + name + "'はすでに読み込まれています。再度読み込みますか?"
QString ReadAgainQuestion(const QString& name);
// The same of a boring that the document has in more than one project:
// "'" + project + "'の'" + name + "'はすでに読み込まれています。再度読み込みますか?"
QString ReadAgainQuestion(const QString& project, const QString& name);
// "取り込みに失敗しました"
QString ProjectFailedMessage();
// "柱状図の取り込みに失敗しました"
QString BoringFailedMessage();
// "メモリー例外が発生しました"
QString NoSiteMessage();

} // namespace takein
