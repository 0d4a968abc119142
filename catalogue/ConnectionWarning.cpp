/*
 * Builds the start-up warning shown when the catalogue cannot be opened: a fixed text asking for a
 * valid database file, followed by the reason connectionFailureReason returns.
 */
#include "catalogue/ConnectionWarning.h"
#include "db/DatabaseError.h"

QString connectionWarning(const std::exception& failure, bool server)
{
    QString text = QStringLiteral("データベースへ接続できませんでした。\r\n"
                                  "[設定]ボタンをクリック後、[データベースファイルの指定]で\r\n"
                                  "有効なデータベースファイル(MarrowinV3.fdb)を指定してください。");
    return text + connectionFailureReason(failure, server);
}

QString connectionFailureReason(const std::exception& failure, bool server)
{
    const auto* error = dynamic_cast<const db::DatabaseError*>(&failure);
    // Exceptions that are not database errors add nothing; a local failure adds its reason only
    // for cause Access.
    if (error && (server || error->cause() == db::DatabaseError::Cause::Access))
        return QStringLiteral("\r\n") + error->reason();
    return {};
}
