// Start-up login, Qt's translations and the icon theme.
#include "app/appstart.h"
#include "app/frm_login.h"
#include <QCoreApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

namespace qmx {

namespace {
const QString kIconTheme = QStringLiteral("breeze");
} // namespace

bool RunLogin() {
    Tfrm_login w;
    return w.exec() == QDialog::Accepted;
}

QTranslator* LoadQtTranslations() {
    auto* t = new QTranslator(QCoreApplication::instance());
    // The program's texts are Chinese whatever the workstation's locale.
    if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

void UseIconTheme() {
    const QString platformTheme = QIcon::themeName();
    if (platformTheme.isEmpty() || platformTheme == QStringLiteral("hicolor")) {
        QIcon::setThemeName(kIconTheme);
        // Such a platform may not look for themes in the usual folders either.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                            QStandardPaths::LocateDirectory))
            if (!paths.contains(dir)) paths << dir;
        QIcon::setThemeSearchPaths(paths);
    }
    QIcon::setFallbackThemeName(kIconTheme);
}

} // namespace qmx
