// The maintenance commands of the menu 系统维护: 数据备份, 数据恢复 and 年结处理.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace qmx {

// Chooses a file: save (backup target) or open (backup to restore). Tests replace it; empty
// means cancelled. The proposal is the default name.
using MaintenanceFileChooser = std::function<QString(QWidget* parent, const QString& proposal, bool save)>;
MaintenanceFileChooser& maintenanceFileChooser();
// What happens after the live data was replaced: the program ends (the user starts it again).
std::function<void()>& afterLiveRestore();
// Starts another instance of the program on a database (a restored copy or an archive), given
// as a --db argument (DbConfig::describe()).
std::function<void(const QString& dbArgument)>& openOtherDatabase();

// "数据备份": save dialog proposing the default name, then the backup.
void BackupCommand(QWidget* parent);
// "数据恢复": the restore window.
void RestoreCommand(QWidget* parent);
// "年结处理": the notice, then the archive window.
void YearEndCommand(QWidget* parent);

} // namespace qmx
