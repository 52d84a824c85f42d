#pragma once
// The one exception type the system raises where an invariant breaks (an id
// table that runs out, an undo step without its object, a bad decimal count).
// Conversions of outside text never throw; they report failure by flag.

#include <QString>
#include <stdexcept>

namespace quarn {

class EQuarnError : public std::runtime_error {
public:
    explicit EQuarnError(const QString& message);
    // The message as the user should see it (UTF-16, may be Japanese).
    QString Message() const { return message_; }

private:
    QString message_;
};

}  // namespace quarn
