#pragma once
// What the layers, diagram and analysis tabs of the main window open. The
// window libraries that own those dialogs register them at program start; a
// tab button is enabled exactly when its runner is registered. The table sits
// here, below the main window and every window library, so that none of them
// links another for it.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace quarn::platform {

// (owner, mode, name out) -> whether the run changed or created something.
// `mode` selects the variant of a dialog that has several (the predefined
// sheets or the auxiliary tables); `name` receives the name of what was
// created, when the run creates something.
using TTabRunner = std::function<bool(QWidget* owner, int mode, QString& name)>;

// The keys the table accepts, in tab order.
const QStringList& TabRunnerKeys();

// Registers (or replaces, or with an empty runner removes) the runner of
// `key`. A key that is not one of TabRunnerKeys() is refused.
bool RegisterTabRunner(const QString& key, TTabRunner runner);

bool HasTabRunner(const QString& key);

// Runs the runner of `key`; false when none is registered.
bool RunTabRunner(const QString& key, QWidget* owner, int mode, QString& name);

// Empties the table (tests).
void ClearTabRunners();

} // namespace quarn::platform
