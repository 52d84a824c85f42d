/*
 * Keeps the message twice: as UTF-8 for what(), as QString for Message().
 */
#include "platform/Quarnerror.h"

namespace quarn {

EQuarnError::EQuarnError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

}  // namespace quarn
