// Window sizes the user leaves, kept per workstation in the program's settings (sysfile.ini,
// section "windows"), so large windows (the print preview, the designer) open as they were left.
#pragma once
#include <QString>

class QDialog;
class QWidget;

namespace qmx {

// Gives the window the geometry kept under `key`; maximised when none is kept yet.
void RestoreWindowGeometry(QWidget* w, const QString& key);
// Keeps the window's geometry (its maximised state included) under `key`. A settings file that
// cannot be written loses the size, nothing else.
void SaveWindowGeometry(const QWidget* w, const QString& key);
// Runs the dialog modally (execModal) at its kept geometry and keeps the one it is left at.
int ExecRemembered(QDialog* dialog, const QString& key);

} // namespace qmx
