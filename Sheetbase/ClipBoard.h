// The clipboard that the channel grids of one process share beside the system clipboard. One object per
// process, counted by reference: every grid view takes a reference for its whole life, and the view that
// drops the last one deletes it, so the next view starts with an empty one.
#pragma once

class CClipBoard {
public:
    // The shared object with one more reference; made when there is none. The reference is counted also
    // when the object cannot be made (null is returned then, and the next call tries again).
    static CClipBoard* CreateInstance();
    // Drops one reference; true when it was the last, and the caller is to delete the object.
    static bool CanDelete();

    virtual ~CClipBoard();
    CClipBoard(const CClipBoard&) = delete;
    CClipBoard& operator=(const CClipBoard&) = delete;

private:
    CClipBoard();
};
