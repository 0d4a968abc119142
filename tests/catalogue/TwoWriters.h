#pragma once

#include "db/DatabaseError.h"
#include "db/Dataset.h"

#include <QTest>

// Two people writing the same catalogue row, each through a dataset of its
// own connection: the one who writes second is stopped, never overwrites.
// Shared by the tests on the embedded engine and on a server.
namespace twowriters {

inline const QString kChangedByOther = QStringLiteral("このデータは他の利用者が変更しました。"
                                                      "取消してから更新し、もう一度入力してください。");

enum class Action { Edit, Delete };

inline void act(db::Dataset& ds, Action action, const QString& title)
{
    if (action == Action::Delete) {
        ds.remove();
        return;
    }
    ds.edit();
    ds.setValue(QStringLiteral("TITLE"), title);
    ds.post();
}

// The four orders, as the columns "first" and "second" of a _data() table.
inline void addOrders()
{
    QTest::addColumn<Action>("first");
    QTest::addColumn<Action>("second");
    QTest::newRow("both edit") << Action::Edit << Action::Edit;
    QTest::newRow("edit, then delete") << Action::Edit << Action::Delete;
    QTest::newRow("delete, then edit") << Action::Delete << Action::Edit;
    QTest::newRow("both delete") << Action::Delete << Action::Delete;
}

// a and b show the same single row. a acts first; b's act is refused with
// the message, its typed title kept until it cancels; after a refresh b
// shows what a left.
inline void secondIsStopped(db::Dataset& a, db::Dataset& b, Action first, Action second)
{
    act(a, first, QStringLiteral("Aの題"));
    try {
        act(b, second, QStringLiteral("Bの題"));
        QFAIL("the second writer was not stopped");
    } catch (const db::DatabaseError& e) {
        QCOMPARE(e.text(), kChangedByOther);
    }
    if (second == Action::Edit) {
        QCOMPARE(b.state(), db::Dataset::State::Edit);
        QCOMPARE(b.value(QStringLiteral("TITLE")).toString(), QStringLiteral("Bの題"));
        b.cancel();
    }
    b.refresh();
    if (first == Action::Edit)
        QCOMPARE(b.value(QStringLiteral("TITLE")).toString(), QStringLiteral("Aの題"));
    else
        QCOMPARE(b.recordCount(), 0);
}

} // namespace twowriters

Q_DECLARE_METATYPE(twowriters::Action)
