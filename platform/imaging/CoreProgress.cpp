#include "platform/imaging/CoreProgress.h"

CoreProgress& CoreProgress::Current()
{
    static CoreProgress progress;
    return progress;
}

CoreProgressScope::CoreProgressScope() : m_registered(CoreProgress::Current()) {}

CoreProgressScope::~CoreProgressScope()
{
    if (m_registered.callback != nullptr && m_last >= 0 && m_last != 100)
        m_registered.callback(m_first, 100, m_registered.userData);
}

FilterProgressCallback CoreProgressScope::Callback() const
{
    return m_registered.callback != nullptr ? &CoreProgressScope::Forward : nullptr;
}

int CoreProgressScope::Forward(int first, int percent, void* scope)
{
    auto* self = static_cast<CoreProgressScope*>(scope);
    self->m_first = first;
    self->m_last = percent;
    return self->m_registered.callback(first, percent, self->m_registered.userData);
}
