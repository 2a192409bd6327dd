#include "RemoteParts.h"

#include "RemoteDiskActivityPart.h"
#include "RemotePressurePart.h"

const std::vector<const RemotePart*>& RemoteParts::all()
{
    // Stateless, made once, never changed.
    static const RemoteDiskActivityPart diskActivity;
    static const RemotePressurePart pressure;
    static const std::vector<const RemotePart*> parts{&diskActivity, &pressure};
    return parts;
}
