// CShadowProjector: the variance-shadow-map projector: the light's view and the blur direction the blur program reads.
#include "view/ShadowProjector.h"

CShadowProjector::CShadowProjector() = default;

CShadowProjector::~CShadowProjector() = default;
