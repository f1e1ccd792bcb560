/*
 * Creates the font table on the heap without reading the engine argument.
 */
#include "vekstdui/ZelFontManager.h"

ZelFontManager* ZelFontManager::Create(VekKIVEngine*) { return new ZelFontManager(); }
