// CEditorCamera: a free camera without the fly handler.
#include "cameras/EditorCamera.h"

CEditorCamera::CEditorCamera() : m_fOrthoWidth(1000.0f), m_fOrthoHeight(0.0f) {}
