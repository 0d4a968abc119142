/*
 * Moves a whole Firebird blob into or out of memory one fixed-size segment at a time, inside
 * fb::guarded, closing the handle with closeBlob.
 */
#include "db/Blob.h"
#include "db/FirebirdApi.h"
#include "db/FirebirdHandle.h"

using namespace Firebird;

namespace db {

namespace {

// Segments are at most 64 KB minus one; 32 KB keeps each call well inside.
constexpr unsigned kSegmentSize = 32 * 1024;

// Releasing an unclosed blob cancels (a new one) or closes it.
using BlobHandle = fb::Handle<IBlob>;

void closeBlob(BlobHandle& blob, fb::Status& st)
{
    blob->close(&st);
    // Called only after close() returns, so the wrapper does not release a blob that is already
    // closed.
    blob.forgetReleased();
}

} // namespace

QByteArray readBlob(IAttachment* attachment, ITransaction* transaction, const BlobId& id)
{
    return fb::guarded([&] {
        fb::Status st;
        ISC_QUAD quad;
        // BlobId keeps both 32-bit halves unsigned; the high word is cast back to the signed field
        // ISC_QUAD declares.
        quad.gds_quad_high = ISC_LONG(id.high);
        quad.gds_quad_low = ISC_ULONG(id.low);
        BlobHandle blob(attachment->openBlob(&st, transaction, &quad, 0, nullptr));
        QByteArray content;
        QByteArray segment(kSegmentSize, Qt::Uninitialized);
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, kSegmentSize, segment.data(), &got);
            // Both OK and SEGMENT, a partial segment, carry data; any other result, such as the
            // end of the blob, ends the loop.
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                content.append(segment.constData(), got);
            else
                break;
        }
        closeBlob(blob, st);
        return content;
    });
}

BlobId writeBlob(IAttachment* attachment, ITransaction* transaction, const QByteArray& content)
{
    return fb::guarded([&] {
        fb::Status st;
        ISC_QUAD quad{};
        BlobHandle blob(attachment->createBlob(&st, transaction, &quad, 0, nullptr));
        // Empty content skips the loop and still creates and closes an empty blob.
        for (qsizetype pos = 0; pos < content.size(); pos += kSegmentSize) {
            // The last piece may be shorter: 70000 bytes go as 32768, 32768 and 4464.
            const unsigned n = unsigned(qMin<qsizetype>(kSegmentSize, content.size() - pos));
            blob->putSegment(&st, n, content.constData() + pos);
        }
        closeBlob(blob, st);
        return BlobId{quint32(quad.gds_quad_high), quint32(quad.gds_quad_low)};
    });
}

} // namespace db
