// Start-up check for a newer published program version (his_file) and hand-over to the updater.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace qmx {

class Tdm;

// Compares dotted versions part by part as numbers ("1.0.5.10" > "1.0.5.7"); missing parts
// count as 0, non-numeric parts compare as text. Result <0, 0, >0.
int compareVersions(const QString& a, const QString& b);

// Starts a program detached; returns false when it could not be started.
using Launcher = std::function<bool(const QString& program, const QStringList& args)>;
bool launchDetached(const QString& program, const QStringList& args);

// Reads the newest published version of exeName. When it is newer than ownVersion: shows the
// wait text, writes [update] fname, starts the updater named in [update] updater (default
// "autoupdate") and returns true: the program must end without login. A missing his_file
// table or updater never stops the program.
bool CheckForUpdate(Tdm& db, const QString& exeName, const QString& ownVersion, const QString& iniPath,
                    const Launcher& launch = launchDetached);

} // namespace qmx
