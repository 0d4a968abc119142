#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "db/FirebirdApi.h"
#include "db/Transaction.h"

#include <algorithm>
#include <ibase.h>

using namespace Firebird;

namespace db {

Connection::Connection(QObject* parent)
    : QObject(parent)
{ }

Connection::~Connection()
{
    try {
        close();
    } catch (...) {
        // A destructor must not throw. The attachment is released with the
        // handle, and the engine rolls back what could not be committed.
    }
}

QByteArray Connection::connectionBlock(bool forCreate, const QString& charset) const
{
    return fb::guarded([&] {
        fb::Status st;
        const fb::Disposable<IXpbBuilder> dpb(fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(&st, isc_dpb_user_name, m_parameters.userName.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, m_parameters.password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, m_parameters.lcCtype.toUtf8().constData());
        if (m_parameters.connectTimeoutSeconds > 0)
            dpb->insertInt(&st, isc_dpb_connect_timeout, m_parameters.connectTimeoutSeconds);
        if (!m_parameters.role.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, m_parameters.role.toUtf8().constData());
        if (forCreate) {
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertString(&st, isc_dpb_set_db_charset, charset.toUtf8().constData());
        }
        return QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
    });
}

void Connection::open()
{
    if (m_attachment)
        return;
    const QByteArray dpb = connectionBlock(false, {});
    const QByteArray name = m_databaseName.toUtf8();
    fb::guarded([&] {
        fb::Status st;
        m_attachment.reset(fb::provider()->attachDatabase(
            &st, name.constData(), unsigned(dpb.size()), reinterpret_cast<const unsigned char*>(dpb.constData())));
    });
    emit opened();
}

void Connection::createDatabase(const QString& defaultCharset)
{
    if (m_attachment)
        throw DatabaseError(QStringLiteral("接続中のデータベースがあるため作成できません。"));
    const QByteArray dpb = connectionBlock(true, defaultCharset);
    const QByteArray name = m_databaseName.toUtf8();
    fb::guarded([&] {
        fb::Status st;
        m_attachment.reset(fb::provider()->createDatabase(
            &st, name.constData(), unsigned(dpb.size()), reinterpret_cast<const unsigned char*>(dpb.constData())));
    });
    emit opened();
}

void Connection::close()
{
    // A reattach that failed leaves no attachment but the datasets with the
    // rows read from the lost server; they go as well.
    if (!isInUse())
        return;
    const bool attached = bool(m_attachment);
    for (Dataset* d : std::as_const(m_datasets))
        d->checkBrowseMode();
    // A lost server would refuse every commit and the detach: everything
    // posted was committed at its post already, so the handles just go.
    const bool lost = !attached || !ping();
    emit aboutToClose();
    if (lost) {
        forgetHandles();
        return;
    }
    for (Transaction* t : std::as_const(m_transactions))
        t->commit();
    fb::guarded([&] {
        fb::Status st;
        m_attachment->detach(&st);
    });
    m_attachment.forgetReleased();
}

bool Connection::isInUse() const
{
    return m_attachment
        || std::any_of(m_datasets.cbegin(), m_datasets.cend(), [](Dataset* d) { return d->isActive(); });
}

bool Connection::ping()
{
    if (!m_attachment)
        return false;
    // Starting and ending a transaction goes to the server and back. The
    // client's own ping answers yes on a connection it has found broken,
    // once the server is reachable again.
    try {
        fb::guarded([&] {
            fb::Status st;
            fb::Handle<ITransaction> probe(m_attachment->startTransaction(&st, 0, nullptr));
            probe->rollback(&st);
            probe.forgetReleased();
        });
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

void Connection::forgetHandles()
{
    for (Transaction* t : std::as_const(m_transactions))
        t->forgetHandle();
    emit handlesLost();
    m_attachment.reset();
}

void Connection::reattach()
{
    forgetHandles();
    open();
}

IAttachment* Connection::attachment() const
{
    if (!m_attachment)
        throw DatabaseError(QStringLiteral("データベースに接続されていません。"));
    return m_attachment.get();
}

void Connection::addTransaction(Transaction* t)
{
    m_transactions.append(t);
}

void Connection::removeTransaction(Transaction* t)
{
    m_transactions.removeAll(t);
}

void Connection::addDataset(Dataset* d)
{
    m_datasets.append(d);
}

void Connection::removeDataset(Dataset* d)
{
    m_datasets.removeAll(d);
}

} // namespace db
