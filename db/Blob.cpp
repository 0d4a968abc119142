#include "db/Blob.h"
#include "db/FirebirdApi.h"

using namespace Firebird;

namespace db {

namespace {

// Segments are at most 64 KB minus one; 32 KB keeps each call well inside.
constexpr unsigned kSegmentSize = 32 * 1024;

// Holds an open blob; releasing an unclosed blob cancels or closes it.
class BlobHandle
{
public:
    explicit BlobHandle(IBlob* blob) : m_blob(blob) {}
    ~BlobHandle() { fb::releaseQuietly(m_blob); }
    BlobHandle(const BlobHandle&) = delete;
    BlobHandle& operator=(const BlobHandle&) = delete;
    IBlob* operator->() const { return m_blob; }
    void close(fb::Status& st)
    {
        m_blob->close(&st);
        m_blob = nullptr; // a successful close releases the interface
    }

private:
    IBlob* m_blob;
};

} // namespace

QByteArray readBlob(IAttachment* attachment, ITransaction* transaction, const BlobId& id)
{
    return fb::guarded([&] {
        fb::Status st;
        ISC_QUAD quad;
        quad.gds_quad_high = ISC_LONG(id.high);
        quad.gds_quad_low = ISC_ULONG(id.low);
        BlobHandle blob(attachment->openBlob(&st, transaction, &quad, 0, nullptr));
        QByteArray content;
        QByteArray segment(kSegmentSize, Qt::Uninitialized);
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, kSegmentSize, segment.data(), &got);
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                content.append(segment.constData(), got);
            else
                break;
        }
        blob.close(st);
        return content;
    });
}

BlobId writeBlob(IAttachment* attachment, ITransaction* transaction, const QByteArray& content)
{
    return fb::guarded([&] {
        fb::Status st;
        ISC_QUAD quad{};
        BlobHandle blob(attachment->createBlob(&st, transaction, &quad, 0, nullptr));
        for (qsizetype pos = 0; pos < content.size(); pos += kSegmentSize) {
            const unsigned n = unsigned(qMin<qsizetype>(kSegmentSize, content.size() - pos));
            blob->putSegment(&st, n, content.constData() + pos);
        }
        blob.close(st);
        return BlobId{quint32(quad.gds_quad_high), quint32(quad.gds_quad_low)};
    });
}

} // namespace db
