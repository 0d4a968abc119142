#include "app/ProgramIcon.h"

#include <stdexcept>

// Q_INIT_RESOURCE must stand outside any namespace; the icon sits in a static
// library, so its resource is registered by name.
static void initAppResource()
{
    Q_INIT_RESOURCE(app);
}

QIcon programIcon()
{
    initAppResource();
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/app/icon/%1.png").arg(side), QSize(side, side));
    if (icon.availableSizes().size() != 7)
        throw std::runtime_error("The program's icon is missing from its resources.");
    return icon;
}

QString desktopEntryId()
{
    return QStringLiteral("io.github.quillmoor.Quillmoor");
}
