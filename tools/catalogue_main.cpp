// quillmoor-catalogue [--help] [--version] create [--] PATH
// Creates an empty catalogue database; never overwrites an existing file.
// PATH is a local file, or a database on a server ("host:/path/file.fdb",
// "host/port:/path/file.fdb": see db::isServerName), created as the
// server administrator named by ISC_USER and ISC_PASSWORD, with the role
// QUILLMOOR_USER for its users.
// Exit code: 0 when created, 1 when it could not be (the reason on stderr,
// on one line), 2 for a usage error.

#include "catalogue/CatalogueSchema.h"
#include "catalogue/ConnectionParameters.h"
#include "db/DatabaseName.h"
#include "core/CommandLine.h"
#include "db/DatabaseError.h"
#include "db/EngineLockFolder.h"

#include <QCoreApplication>
#include <QTextStream>

#include <exception>
#include <optional>

namespace {

CommandLineSpec commandLine()
{
    return {
        QStringLiteral("quillmoor-catalogue"),
        QStringLiteral("[オプション] create [--] PATH"),
        QStringLiteral(
            "PATH に空のカタログ（データベースファイル）を作成します。既にあるファイルは上書きしません。"
            "PATH が「ホスト:/パス」または「ホスト/ポート:/パス」のときはサーバー上に作成し、"
            "ロール QUILLMOOR_USER に利用の権限を付与します。"
            "サーバー管理者のユーザー名とパスワードを環境変数 ISC_USER と ISC_PASSWORD に指定してください。"),
        {},
    };
}

// The server administrator from ISC_USER and ISC_PASSWORD; nothing when
// either is unset or empty. The program's own built-in user is never tried
// on a server: it would make the catalogue's owner a user every copy of the
// program knows.
std::optional<db::Connection::Parameters> administratorFromEnvironment()
{
    const QString user = qEnvironmentVariable("ISC_USER");
    const QString password = qEnvironmentVariable("ISC_PASSWORD");
    if (user.isEmpty() || password.isEmpty())
        return std::nullopt;
    db::Connection::Parameters p = catalogueConnectionParameters();
    p.userName = user;
    p.password = password;
    return p;
}

// Creates the catalogue; false (the reason written to err) when a server
// catalogue has no administrator to create it.
bool create(const QString& name, QTextStream& out, QTextStream& err)
{
    if (!db::isServerName(name)) {
        createCatalogue(name);
        out << "空のカタログを作成しました: " << name << '\n';
        return true;
    }
    const std::optional<db::Connection::Parameters> administrator = administratorFromEnvironment();
    if (!administrator) {
        err << "quillmoor-catalogue: サーバー上にカタログを作成するには、"
               "サーバー管理者のユーザー名とパスワードを環境変数 ISC_USER と ISC_PASSWORD に指定してください。\n";
        return false;
    }
    createServerCatalogue(name, *administrator);
    out << "空のカタログを作成しました: " << name << '\n'
        << "利用者のユーザーにはロール " << catalogueUserRole() << " を付与してください（GRANT " << catalogueUserRole()
        << " TO ユーザー名）。\n";
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before anything can load the database engine.
    db::useOwnEngineLockFolder();
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const CommandLineSpec spec = commandLine();
    CommandLineRequest request = parseCommandLine(spec, app.arguments());
    const QStringList& args = request.positional;
    if (request.action == CommandLineRequest::Action::Run && (args.size() != 2 || args[0] != QLatin1String("create")))
        request = refuseCommandLine(spec, QStringLiteral("create と作成するファイルのパスを指定してください。"));
    if (request.action != CommandLineRequest::Action::Run)
        return reportCommandLine(request);
    QTextStream out(stdout);
    try {
        if (!create(args[1], out, err))
            return 1;
    } catch (const db::DatabaseError& e) {
        err << "quillmoor-catalogue: " << e.reason() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "quillmoor-catalogue: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
