#pragma once
// The user names the client keeps in CLIENT.DAT, as the dialogs that offer
// them need them: read the list, add a name. The main frame keeps the list;
// a dialog that only offers names asks for this, not for the frame.

#include <QString>

#include <string>
#include <vector>

class IUserNameList
{
public:
    // In the order they were added, Windows-1252.
    virtual const std::vector<std::string>& UserNames() const = 0;
    // Appended unless the list already holds it (exact comparison).
    virtual void AddUserName(const QString& name) = 0;

protected:
    ~IUserNameList() = default;
};
