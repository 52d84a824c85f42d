/*
 * Keeps a table from fixed keys to functions, so that a caller can run a dialog by key without
 * knowing its code. Registration checks the key against the list, and running looks it up in the
 * one shared table. No lock guards that table.
 */
#include "platform/widgets/Tabrunner.h"

#include <QHash>

namespace quarn::platform {

namespace {

// Created on first use, so a registration made during static initialisation finds it ready.
QHash<QString, TTabRunner>& table()
{
    static QHash<QString, TTabRunner> runners;
    return runners;
}

} // namespace

const QStringList& TabRunnerKeys()
{
    static const QStringList keys = {
        // layers
        QStringLiteral("TLayerDialog::Run"),
        QStringLiteral("TDepthLayerDialog::Run"),
        QStringLiteral("RunLayerOrganizeDialog"),
        QStringLiteral("RunStratagraphySummaryTableDialog"),
        QStringLiteral("TGroupDialog::Run"),
        // diagrams
        QStringLiteral("TGraphDataManageDialog::Run"),
        QStringLiteral("TAddDefinedGraphDialog::Run"),
        QStringLiteral("RunDispersionDiagramInitialize"),
        QStringLiteral("RunDepthDiagramInitialize"),
        // analysis
        QStringLiteral("TAddDefinedCalcDialog::Show"),
        QStringLiteral("TCalcDataManageDialog::Show"),
        QStringLiteral("TGroundConstantListDialog::Show"),
        QStringLiteral("TExpOfCalcMethodDialog::Show"),
    };
    return keys;
}

bool RegisterTabRunner(const QString& key, TTabRunner runner)
{
    if (!TabRunnerKeys().contains(key))
        return false;
    // An empty function removes the entry and is never stored, so a key in the table has a
    // callable runner.
    if (runner)
        table().insert(key, std::move(runner));
    else
        table().remove(key);
    return true;
}

bool HasTabRunner(const QString& key)
{
    return table().contains(key);
}

bool RunTabRunner(const QString& key, QWidget* owner, int mode, QString& name)
{
    // A copy, so that a runner that re-registers itself does not pull the
    // function out from under its own call.
    const TTabRunner runner = table().value(key);
    // False can also be the runner's own answer; HasTabRunner() tells the two cases apart.
    if (!runner)
        return false;
    return runner(owner, mode, name);
}

void ClearTabRunners()
{
    table().clear();
}

} // namespace quarn::platform
