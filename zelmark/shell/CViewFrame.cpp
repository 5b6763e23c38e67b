/*
 * Keeps the current frame in one file-wide pointer, which a Scoped object replaces and later
 * restores.
 */
#include "zelmark/shell/CViewFrame.h"

#include <utility>

namespace zelmark {

namespace {
CViewFrame* g_frame = nullptr;
} // namespace

CViewFrame* CViewFrame::current() { return g_frame; }

CViewFrame::Scoped::Scoped(CViewFrame* frame) : prev_(std::exchange(g_frame, frame)) {}

CViewFrame::Scoped::~Scoped() { g_frame = prev_; }

} // namespace zelmark
