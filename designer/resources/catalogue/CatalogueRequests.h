#pragma once
// How a catalogue refresh sends its requests. The plain form asks the
// catalogue server from the calling thread and blocks until each answer is
// whole or its time is up; the designer installs one with a window that
// shows which store is being asked and lets the user cancel the refresh
// (ui/CatalogueProgressDialog). One refresh is one Begin, its requests in
// turn, and one End, also when a request was cancelled.

#include <QString>

#include <memory>

class XmlDocument;

class CatalogueRequests
{
public:
    enum class Outcome {
        Answered,
        Failed, // error holds the reason
        Cancelled,
    };

    // What is being asked, for the window: the step (from 1) of a number
    // of steps known so far, and the store (empty for the store list).
    struct Step
    {
        QString url;
        QString storeName;
        int number = 1;
        int count = 1;
    };

    virtual ~CatalogueRequests();

    virtual void Begin() {}
    virtual Outcome Get(const Step& step, XmlDocument& answer, QString& error);
    virtual void End() {}
};

// The requests of the process; installing nullptr puts back the plain form.
// Returns the one installed before. UI thread only.
CatalogueRequests& CurrentCatalogueRequests();
std::shared_ptr<CatalogueRequests> SetCatalogueRequests(std::shared_ptr<CatalogueRequests> requests);
