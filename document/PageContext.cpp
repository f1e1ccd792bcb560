/*
 * Enters each page in the process-wide slot table on construction and removes it on destruction.
 */
#include "document/PageContext.h"

#include "net/NetManager.h"
#include "vekstdui/SlotTable.h"
#include "vekstdui/VekKIVEngine.h"

PageContext::PageContext() : m_slot(SlotTable<PageContext>::Process().Add(this)) {}

PageContext::~PageContext() { SlotTable<PageContext>::Process().Remove(m_slot); }
