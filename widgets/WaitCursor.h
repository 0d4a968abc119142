#pragma once

// Shows the hourglass while a long operation runs and takes it away on every
// path out, exceptions included.
//
//   {
//       WaitCursor busy;
//       reencodePicture();
//   }
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Lifts any hourglass while a modal box is up, and puts it back after.
    class Suspend
    {
    public:
        Suspend();
        ~Suspend();
        Suspend(const Suspend&) = delete;
        Suspend& operator=(const Suspend&) = delete;

    private:
        int m_lifted = 0;
    };
};
