#pragma once
// Flashing of a widget's face: every period the face changes between its normal colours and its
// flash colours until stopped.

#include <wx/timer.h>

class wxWindow;

class qvFlashing
{
public:
    static constexpr int DEFAULT_PERIOD_MS = 500;

    explicit qvFlashing(wxWindow& window) : m_timer(*this), m_window(window) {}

    void StartFlashing(int periodMs = DEFAULT_PERIOD_MS);
    void StopFlashing();
    bool IsFlashing() const { return m_timer.IsRunning(); }
    // True while the face shows its flash colours.
    bool IsFlashPhaseOn() const { return m_phaseOn; }
    int GetFlashPeriod() const { return m_timer.GetInterval(); }
    // One period has passed (the timer's work; tests call it directly).
    void ToggleFlashPhase();

private:
    class Timer : public wxTimer
    {
    public:
        explicit Timer(qvFlashing& owner) : m_owner(owner) {}
        void Notify() override { m_owner.ToggleFlashPhase(); }

    private:
        qvFlashing& m_owner;
    };

    Timer m_timer;
    wxWindow& m_window;
    bool m_phaseOn = false;
};
