/* A program outside the family that asks Darvel_Send for a fax address: built
   against the installed header and pkg-config file only. Prints the result. */
#include <Darvel_Send.h>

#include <stdio.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: darvel-caller KEYNAME\n");
        return 2;
    }
    printf("result=%d\n", GetFaxAddress(argv[1]));
    return 0;
}
