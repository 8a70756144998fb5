/* A program outside the family that asks Darvel_Send for a fax address,
   built against the installed header and pkg-config file only and linked
   with the library. The caller's settings (automation, the files folder)
   are set beforehand. Prints the result and the send-info file named. */
#include <Darvel_Send.h>

#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: darvel-caller KEYNAME\n");
        return 2;
    }
    printf("result=%d\n", GetFaxAddress(argv[1]));
    printf("entry=%s\n", DARVEL_SEND_ENTRY);
    return 0;
}
