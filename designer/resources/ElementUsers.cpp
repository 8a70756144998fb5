#include "designer/resources/ElementUsers.h"

#include "designer/elements/FormElement.h"

void ElementUsers::RevalidateAll()
{
    // Work on a copy: a user that revalidates may leave the list.
    for (CFormElement* user : List())
        if (Has(user))
            user->Revalidate(0);
}
