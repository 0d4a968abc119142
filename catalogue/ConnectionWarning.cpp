#include "catalogue/ConnectionWarning.h"
#include "catalogue/CatalogueOpenError.h"
#include "db/DatabaseError.h"

QString connectionWarning(const std::exception& failure)
{
    QString text = QStringLiteral("データベースへ接続できませんでした。\r\n"
                                  "[設定]ボタンをクリック後、[データベースファイルの指定]で\r\n"
                                  "有効なデータベースファイル(MarrowinV3.fdb)を指定してください。");
    return text + connectionFailureReason(failure);
}

QString connectionFailureReason(const std::exception& failure)
{
    const auto* error = dynamic_cast<const db::DatabaseError*>(&failure);
    const auto* open = dynamic_cast<const ECatalogueOpen*>(&failure);
    if (error && (error->cause() == db::DatabaseError::Cause::Access || (open && open->server())))
        return QStringLiteral("\r\n") + error->reason();
    return {};
}
