// CTextOverlay: the text queues and their drawing come with the text work.
#include "text/TextOverlay.h"

CTextOverlay::CTextOverlay(CV7REngineOGL* device) : m_pDevice(device) {}

CTextOverlay::~CTextOverlay() = default;

void CTextOverlay::Draw() {}
