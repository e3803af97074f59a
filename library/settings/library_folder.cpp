#include "library/settings/library_folder.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>

#include "library/run_names.h"

namespace korimet {

QString libraryFolder() {
    const QString chosen = QSettings().value(QStringLiteral("Library/Folder")).toString();
    if (!chosen.isEmpty()) return chosen;
    // $XDG_DATA_HOME/Korimet/runs: the application's folder under the data location, named
    // once rather than once for the organisation and again for the application.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Korimet/runs");
}

std::string machineTag() {
    QSettings settings;
    const QString key = QStringLiteral("Library/MachineTag");
    const std::string kept = settings.value(key).toString().toStdString();
    if (validMachineTag(kept)) return kept;
    const std::string made = machineTagFrom(QRandomGenerator::system()->generate64());
    settings.setValue(key, QString::fromStdString(made));
    settings.sync();
    return made;
}

}  // namespace korimet
