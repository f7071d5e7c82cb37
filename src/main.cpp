// Program start: command-line options, start-up sequence, then the window.
#include "app/appstart.h"
#include "app/form1.h"
#include "app/kh_yhyinfo.h"
#include "app/maintenance.h"
#include "app/startup.h"
#include "framework/msgprompter.h"
#include "framework/windowposition.h"
#include "platform/errors.h"
#include "platform/migrations.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace qmx;

namespace {

// Starts the program either as a console command or as the windowed application. main looks at the
// raw arguments first and passes console options to runHeadless, which prints the version, runs a
// maintenance command or prepares the database, and returns an exit code. Otherwise main sets up
// the prompter, opens the session, asks for the login and shows Form1. On both ways the options
// are parsed and the program folder is settled before the database configuration is resolved.
const QString kApplicationName = QStringLiteral("QMX ERP");

struct Options {
    bool version = false;
    bool initDb = false;
    QString db;
    QString home;
    std::optional<MaintenanceCommand> maintenance;
};

// Needs an application object to exist already. process() itself ends the program after --help or
// an unknown option, so the callers only see arguments that parsed.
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
                            QStringLiteral("Folder for sysfile.ini, the database, templates and layouts (default: the per-user data folder)."),
                            QStringLiteral("folder"));
    QCommandLineOption backup(QStringLiteral("backup"),
                              QStringLiteral("Write a verified backup to FILE (default: backup/<database>-yyyyMMdd-HHmmss) and exit."));
    QCommandLineOption restore(QStringLiteral("restore"), QStringLiteral("Restore the backup FILE into a new database (--into) and exit."),
                               QStringLiteral("file"));
    QCommandLineOption into(QStringLiteral("into"), QStringLiteral("The new SQLite file or PostgreSQL database for --restore."),
                            QStringLiteral("new"));
    QCommandLineOption check(QStringLiteral("check"),
                             QStringLiteral("Compare the kept figures with their documents; exit 0 when all agrees, "
                                            "1 with the differences on standard output, 2 on failure."));
    p.addOptions({version, initDb, db, home, backup, restore, into, check});
    p.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The backup file of --backup."), QStringLiteral("[FILE]"));
    p.process(args);
    Options o{p.isSet(version), p.isSet(initDb), p.value(db), p.value(home), std::nullopt};
    using K = MaintenanceCommand::Kind;
    // The first match wins, so --backup goes before --restore and --check if several are given.
    // The backup file is a positional argument because --backup may stand alone; without one,
    // value(0) yields an empty string.
    if (p.isSet(backup)) o.maintenance = MaintenanceCommand{K::Backup, p.positionalArguments().value(0), QString()};
    else if (p.isSet(restore)) o.maintenance = MaintenanceCommand{K::Restore, p.value(restore), p.value(into)};
    else if (p.isSet(check)) o.maintenance = MaintenanceCommand{K::Check, QString(), QString()};
    // Stops here, before any database is touched, since a restore has no default target.
    if (o.maintenance && o.maintenance->kind == K::Restore && o.maintenance->into.isEmpty()) {
        std::fprintf(stderr, "--restore needs --into NEW\n");
        std::exit(2);
    }
    return o;
}

int runHeadless(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kApplicationName); // names the per-user data folder
    const Options o = parseOptions(app.arguments());
    if (o.version) {
        std::printf("qmx %s\n", QMX_VERSION);
        return 0;
    }
    // A maintenance command's standard output is its result (the check's differences).
    std::FILE* notes = o.maintenance ? stderr : stdout;
    for (const QString& m : SettleProgramDir(o.home)) std::fprintf(notes, "%s\n", qPrintable(m));
    if (o.maintenance) {
        QTextStream out(stdout), err(stderr);
        try {
            return RunMaintenanceCommand(ResolveDbConfig(o.db), *o.maintenance, out, err);
        } catch (const Error& e) {
            err << e.message() << Qt::endl;
            // Not 1, because --check uses 1 to say that differences were found.
            return 2;
        }
    }
    // With the version and the maintenance commands dealt with, control falls through to creating
    // or upgrading the database. Here a failure returns 1.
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
    // Decided before any application object exists, because a process can hold only one and
    // QApplication needs a display where QCoreApplication does not. A new option that must run
    // without a window has to be added to this list as well as to parseOptions.
    bool headless = args.contains(QStringLiteral("--version")) || args.contains(QStringLiteral("--init-db")) ||
                    args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h")) ||
                    args.contains(QStringLiteral("--backup")) || args.contains(QStringLiteral("--restore")) ||
                    args.contains(QStringLiteral("--check"));
    if (headless) return runHeadless(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationName);
    QApplication::setApplicationVersion(QStringLiteral(QMX_VERSION));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    LoadQtTranslations();
    UseIconTheme();
    Options o = parseOptions(app.arguments());
    // Declared ahead of the session so that it is destroyed after it, and installed before the
    // folder is settled so that those messages can already be shown.
    WidgetPrompter prompter;
    setPrompter(&prompter);
    for (const QString& m : SettleProgramDir(o.home)) prompter.message(m, QStringLiteral("提示"));
    KeepWindowPositionsInSync();

    std::unique_ptr<AppSession> session;
    try {
        // An Error while the configuration is resolved or the session is built is shown to the
        // user and ends the program with 1, before any login.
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
        // The session goes first, while the prompter is still installed for anything its teardown
        // may report.
        session.reset();
        setPrompter(nullptr);
        return 0;
    }
    int rc = 0;
    {
        // The inner block destroys the main window as soon as the event loop ends, so its
        // destructor still finds the operator, the session and the prompter, which are released
        // after it in that order.
        Form1 form1; // the navigation window frm_xtdh lives inside it; it opens maximised
        form1.show();
        rc = app.exec();
    }
    setGCzy(nullptr);
    session.reset();
    setPrompter(nullptr);
    return rc;
}
