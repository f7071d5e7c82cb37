// Program start: command-line options, start-up sequence, then the window.
#include "app/appstart.h"
#include "app/form1.h"
#include "app/kh_yhyinfo.h"
#include "app/startup.h"
#include "framework/msgprompter.h"
#include "framework/windowposition.h"
#include "platform/errors.h"
#include "platform/migrations.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

using namespace qmx;

namespace {

struct Options {
    bool version = false;
    bool initDb = false;
    QString db;
    QString home;
};

Options parseOptions(const QStringList& args) {
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("QMX ERP"));
    p.addHelpOption();
    QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Print the program version and exit."));
    QCommandLineOption initDb(QStringLiteral("init-db"), QStringLiteral("Create or upgrade the database and exit."));
    QCommandLineOption db(QStringLiteral("db"),
                          QStringLiteral("Database: a SQLite file or postgresql://host:port/name?user=NAME."),
                          QStringLiteral("database"));
    QCommandLineOption home(QStringLiteral("home"),
                            QStringLiteral("Folder for sysfile.ini, templates and layouts (default: the program's folder)."),
                            QStringLiteral("folder"));
    p.addOptions({version, initDb, db, home});
    p.process(args);
    return {p.isSet(version), p.isSet(initDb), p.value(db), p.value(home)};
}

int runHeadless(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options o = parseOptions(app.arguments());
    if (!o.home.isEmpty()) setProgramDir(o.home);
    if (o.version) {
        std::printf("qmx %s\n", QMX_VERSION);
        return 0;
    }
    try {
        DbConfig c = ResolveDbConfig(o.db);
        int n = InitDatabase(c);
        std::printf("%s: schema version %d (%d migration(s) applied)\n", qPrintable(c.describe()),
                    latestSchemaVersion(), n);
        return 0;
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    bool headless = args.contains(QStringLiteral("--version")) || args.contains(QStringLiteral("--init-db")) ||
                    args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
    if (headless) return runHeadless(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QMX ERP"));
    QApplication::setApplicationVersion(QStringLiteral(QMX_VERSION));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    LoadQtTranslations();
    UseIconTheme();
    Options o = parseOptions(app.arguments());
    if (!o.home.isEmpty()) setProgramDir(o.home);
    WidgetPrompter prompter;
    setPrompter(&prompter);
    KeepWindowPositionsInSync();

    std::unique_ptr<AppSession> session;
    try {
        session = std::make_unique<AppSession>(ResolveDbConfig(o.db));
    } catch (const Error& e) {
        prompter.error(e.message());
        return 1;
    }
    if (session->updateStarted(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                               QStringLiteral(QMX_VERSION)))
        return 0;

    // Login; anything but a successful one ends the program without a main window.
    if (!RunLogin()) {
        session.reset();
        setPrompter(nullptr);
        return 0;
    }
    int rc = 0;
    {
        Form1 form1; // the navigation window frm_xtdh lives inside it; it opens maximised
        form1.show();
        rc = app.exec();
    }
    setGCzy(nullptr);
    session.reset();
    setPrompter(nullptr);
    return rc;
}
