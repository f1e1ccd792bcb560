/*
 * Creates the post field elements whose names and values a go reads.
 */
#include "document/wml/PostfieldElement.h"

Element* PostfieldElement::Create() { return new PostfieldElement(); }
