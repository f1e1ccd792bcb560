/*
 * Keeps a stack of forms whose last entry is the top one. Host messages, queued messages and ticks
 * all pass through ServeTop, which looks up the top form and hands them on. While a form is
 * served, m_serving and m_dispatchStopped record whether it has been closed, so CloseForm can stop
 * a delivery that is still running. Render draws the same top form and needs a canvas.
 */
#include "vekstdui/VekKIVEngine.h"

#include <algorithm>

#include "vekstdui/SlotTable.h"
#include "vekstdui/VekKIVPackage.h"
#include "vekstdui/VekUCNode.h"
#include "zelcore/ZelCanvas.h"

VekKIVEngine* VekKIVEngine::Create() { return new VekKIVEngine(); }

VekKIVEngine::VekKIVEngine() : m_slot(SlotTable<VekKIVEngine>::Process().Add(this)) {}

VekKIVEngine::~VekKIVEngine() { SlotTable<VekKIVEngine>::Process().Remove(m_slot); }

VekKIVEngine* VekKIVEngine::FromSlot(uint16_t slot) { return SlotTable<VekKIVEngine>::Process().Get(slot); }

void VekKIVEngine::Free() {
    // Forms go first, while the packages and the canvas are still held for anything their release
    // runs.
    while (!m_forms.empty()) {
        // Off the stack before it goes.
        ZelRef<VekUCNode> form = std::move(m_forms.back());
        m_forms.pop_back();
    }
    m_packages.clear();
    m_posted.clear();
    SetCanvas(nullptr);
}

int32_t VekKIVEngine::ResetEngine(ZelEngine* host, int32_t, int32_t) {
    m_host = host;
    return 0;
}

void VekKIVEngine::SetCanvas(ZelCanvas* canvas) { m_canvas.Set(canvas); }

int32_t VekKIVEngine::AddPackage(VekKIVPackage* package) {
    if (!package) return -1;
    m_packages.emplace_back(package);
    return int32_t(m_packages.size()) - 1;
}

VekKIVFrame* VekKIVEngine::FindFrameByKey(int32_t key) const {
    for (const ZelRef<VekKIVPackage>& package : m_packages) {
        if (VekKIVFrame* frame = package->FindFrameByKey(key)) return frame;
    }
    return nullptr;
}

uint32_t VekKIVEngine::ConvertColor(uint32_t rgb) const { return m_canvas ? m_canvas->GetRealColor(rgb) : rgb; }

int32_t VekKIVEngine::ShowForm(VekUCNode* form) {
    if (!form) return -1;
    auto it = std::find(m_forms.begin(), m_forms.end(), form);
    // With A, B, C shown, showing A again gives B, C, A, so a form has one entry at most.
    if (it != m_forms.end()) std::rotate(it, it + 1, m_forms.end());
    else m_forms.emplace_back(form);
    return 0;
}

int32_t VekKIVEngine::CloseForm(VekUCNode* form) {
    auto it = std::find(m_forms.begin(), m_forms.end(), form);
    if (it == m_forms.end()) return -1;
    // Off the stack, and the delivery stopped, before it goes.
    ZelRef<VekUCNode> closed = std::move(*it);
    m_forms.erase(it);
    if (form == m_serving) m_dispatchStopped = true;
    return 0;
}

int32_t VekKIVEngine::ServeTop(Serve what, uint32_t msg, intptr_t p1, intptr_t p2) {
    VekUCNode* form = GetTopForm();
    if (!form) return 0;
    VekUCNode* outerServing = m_serving;
    bool outerStopped = m_dispatchStopped;
    m_serving = form;
    m_dispatchStopped = false;
    // CloseForm may drop the stack's reference during the call; this one keeps the form alive
    // until the call returns.
    form->AddRef();
    int32_t r = 0;
    if (what == Serve::Update) form->UpdateTree();
    else r = form->SendMsg(msg, p1, p2);
    form->Release();
    m_serving = outerServing;
    // CloseForm raises the flag only for the form in m_serving. If A's handler starts a nested
    // delivery to B and B closes A, nothing is flagged for A, so the stack is searched for it
    // before A's own delivery resumes.
    bool outerClosed = outerServing && std::find(m_forms.begin(), m_forms.end(), outerServing) == m_forms.end();
    m_dispatchStopped = outerStopped || outerClosed;
    return r;
}

int32_t VekKIVEngine::Update() {
    std::vector<Posted> posted;
    // Messages posted during delivery land in the emptied queue and wait for the next Update, so
    // this loop always ends.
    posted.swap(m_posted);
    for (const Posted& m : posted) ServeTop(Serve::Message, m.msg, m.p1, m.p2);
    ServeTop(Serve::Update, 0, 0, 0);
    return 0;
}

const std::vector<VekUCNode*>& VekKIVEngine::GetNodesToUpdate(VekUCNode* root) {
    // The returned reference is to m_toUpdate itself, so a call that rebuilds the list changes
    // what an earlier caller still holds.
    if (root != m_updateRoot || m_updateGeneration != VekUCNode::GetUpdateLinkGeneration()) {
        m_toUpdate = VekUCNode::FindNodesTakingUpdates(root);
        m_updateRoot = root;
        m_updateGeneration = VekUCNode::GetUpdateLinkGeneration();
    }
    return m_toUpdate;
}

int32_t VekKIVEngine::Render() {
    VekUCNode* form = GetTopForm();
    if (!form || !m_canvas) return -1;
    form->Draw();
    return 0;
}

int32_t VekKIVEngine::HandleMsg(uint32_t msg, intptr_t p1, intptr_t p2) { return ServeTop(Serve::Message, msg, p1, p2); }

int32_t VekKIVEngine::PostMessage(uint32_t msg, intptr_t p1, intptr_t p2) {
    m_posted.push_back({msg, p1, p2});
    return 0;
}
