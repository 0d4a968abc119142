/*
 * Sets the forced-writes flag by attaching to the file once with a DPB carrying
 * isc_dpb_force_write, then detaching.
 */
#include "bench/catalogue/ForcedWrites.h"
#include "bench/catalogue/HeldInterface.h"
#include "catalogue/ConnectionParameters.h"

#include <ibase.h>

using namespace Firebird;

void setForcedWrites(const QString& path, bool on)
{
    const db::Connection::Parameters parameters = catalogueConnectionParameters();
    const QByteArray name = path.toUtf8();
    db::fb::guarded([&] {
        db::fb::Status st;
        HeldInterface<IXpbBuilder> dpb(db::fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(&st, isc_dpb_user_name, parameters.userName.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, parameters.password.toUtf8().constData());
        // The attach itself stores the setting in the file; nothing else is done while attached.
        dpb->insertInt(&st, isc_dpb_force_write, on ? 1 : 0);
        HeldInterface<IAttachment> attachment(
            db::fb::provider()->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
        attachment->detach(&st);
        // A successful detach has released the attachment, so the holder must not release it
        // again. The DPB builder is disposed when dpb leaves the lambda.
        attachment.forget();
    });
}
