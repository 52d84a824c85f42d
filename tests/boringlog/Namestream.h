#pragma once
// Names in failure messages: "<< name" for Qt texts.

#include <QString>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << text.toStdString();
}
