#ifndef DARVEL_SEND_H
#define DARVEL_SEND_H
/* The fax addressing library, libDarvel_Send.so, for the programs that load
   it: its one export and the settings a caller shares with it. Plain C; a
   caller loads the library by name (dlopen) and looks the export up (dlsym).

   A call shows the fax address dialog, "Darvel Windows Fax Interface": the
   user picks recipients, the sender, a reference, a delivery time and a
   cover page; on OK the library writes the send-info file and names it in
   the caller's settings. In automation mode the caller fills the settings
   beforehand and the dialog confirms itself, without a window and without a
   display.

   Settings: every value lies in the settings store's machine root under
   "Software\Qorvane\<key name>\<section>", the key name being the
   argument of GetFaxAddress. A program outside the system reads and sets
   them with the kwvd-settings program:

     kwvd-settings set machine 'Software\Qorvane\MYAPP\Settings' filepath --text /home/me/fax/
     kwvd-settings get machine 'Software\Qorvane\MYAPP\Settings' QFilePath

   Texts are text values, numbers 32-bit number values; a missing value, or
   one of the other type, gives the default. The library creates the key and
   its sections on its first call. Texts in the dialog are 8-bit
   (Windows-1252), file paths as the store holds them (UTF-8). */

#ifdef __cplusplus
extern "C" {
#endif

/* Asks the user for the addressing of one fax, under the caller's key.
   1: the user (or automation) confirmed; Settings\QFilePath names the
      send-info file just written and LogoMaker holds the logo values.
   0: Cancel (Automation\active is then 0 and LogoMaker\logo_height an empty
      text), a failure, no display for a call that needs a window, a
      caller whose own Qt application shows no windows, a call from another
      thread than the first call's or from a child forked after it, or no
      folder for the files. The reason of a failure goes to standard error.
   A call runs on the caller's thread and returns; it leaves the caller's
   locale, environment, signal handlers, current folder and file mode mask
   as they were, and changes none of them for the caller's other threads. */
int GetFaxAddress(const char* keyName);

/* The library's file and its export, for dlopen and dlsym. */
#define DARVEL_SEND_LIBRARY "libDarvel_Send.so.1"
#define DARVEL_SEND_ENTRY "GetFaxAddress"
typedef int (*DarvelGetFaxAddress)(const char* keyName);

/* Where the sections lie: DARVEL_KEY_ROOT, the key name, a backslash and the
   section. */
#define DARVEL_KEY_ROOT "Software\\Qorvane\\"

/* Sections. */
#define DARVEL_DIALOG_SETTINGS "DialogSettings"
#define DARVEL_SETTINGS "Settings"
#define DARVEL_PCS "pcs"
#define DARVEL_AUTOMATION "Automation"
#define DARVEL_LOGO_MAKER "LogoMaker"

/* What a caller sets, in the section named first; [n] a number, else a text.

   Settings filepath        the folder of Darvel.dir (the fax directory),
                            Darvel.dat (senders and recent directories) and
                            the send-info file ("/" at the end or not); a
                            relative one is taken from the caller's current
                            folder. Unset or empty: the library's own data
                            folder, $XDG_DATA_HOME/Darvel_Send/ (made when
                            missing; a relative XDG_DATA_HOME counts as
                            unset, for $HOME/.local/share; without an
                            absolute HOME the call is refused). A folder
                            named here must exist.
   Settings user            the user field of the request ("")
   Settings ValidFaxChars   the characters a fax number may hold ("": any)
   Settings logo, signature the cover page logo and signature names ("");
                            written back on OK
   pcs sendinfofile         the send-info file's name ("send.txt"), put
                            right after filepath
   pcs system, path         the host system and its shared folder ("",
                            ""): the host's fax directory ADIRFAX lies in
                            "\\<system><path>\"
   DialogSettings CoverPage [n] Cover Page ticked at start (0); written back
   DialogSettings CPformat  "Y..." gives the cover flag Y, else 2 ("Y")
   DialogSettings From      the sender selected at start (""); written back
   DialogSettings Confirmations [n] 0 creates a new directory entry without
                            asking first (1)

   Automation active [n]    not 0: automation mode (0); Cancel sets it to 0,
                            an automated OK leaves it
   Automation use_defaults [n] not 0: empty from, logo and signature keep
                            the Settings values (0)
   Automation dir_code      the recipient: a directory code or a fax number
   Automation to, attention, fax_number  the recipient's company, attention
                            and number; empty ones come from the directory
   Automation from, logo, signature, reference  sender, cover logo and
                            signature, reference
   Automation priority      used when it is one of 0, 1, 2, 3 ("2")
   Automation authority     used when it is one of 1, 2, 3 ("1")
   Automation cp_text       one cover text line; not empty ticks Cover Page
   Automation delivery_year, delivery_month, delivery_day, delivery_hour,
              delivery_minute [n] the delivery time in local time, used
                            when every value is in range (1970-2038, 1-12,
                            1-31, 0-23, 0-59); else "now, no time chosen"
   After an automated OK every Automation text and delivery value is an
   empty text.

   What a caller reads back after a result of 1:

   Settings QFilePath       the absolute path of the send-info file
   LogoMaker logo_height [n] for a logo fax its length in centimetres times
                            10, fraction dropped; else 0
   LogoMaker Resize [n]     1 for the half-height logo (LOGO2), else 0
   DialogSettings To, From  the To text and the sender last used */

#define DARVEL_FILEPATH "filepath"
#define DARVEL_USER "user"
#define DARVEL_VALID_FAX_CHARS "ValidFaxChars"
#define DARVEL_LOGO "logo"
#define DARVEL_SIGNATURE "signature"
#define DARVEL_QFILEPATH "QFilePath"
#define DARVEL_SENDINFOFILE "sendinfofile"
#define DARVEL_SYSTEM "system"
#define DARVEL_PATH "path"
#define DARVEL_COVER_PAGE "CoverPage"
#define DARVEL_CP_FORMAT "CPformat"
#define DARVEL_TO "To"
#define DARVEL_FROM "From"
#define DARVEL_CONFIRMATIONS "Confirmations"
#define DARVEL_ACTIVE "active"
#define DARVEL_USE_DEFAULTS "use_defaults"
#define DARVEL_DIR_CODE "dir_code"
#define DARVEL_AUTO_TO "to"
#define DARVEL_ATTENTION "attention"
#define DARVEL_FAX_NUMBER "fax_number"
#define DARVEL_AUTO_FROM "from"
#define DARVEL_REFERENCE "reference"
#define DARVEL_PRIORITY "priority"
#define DARVEL_AUTHORITY "authority"
#define DARVEL_CP_TEXT "cp_text"
#define DARVEL_DELIVERY_YEAR "delivery_year"
#define DARVEL_DELIVERY_MONTH "delivery_month"
#define DARVEL_DELIVERY_DAY "delivery_day"
#define DARVEL_DELIVERY_HOUR "delivery_hour"
#define DARVEL_DELIVERY_MINUTE "delivery_minute"
#define DARVEL_LOGO_HEIGHT "logo_height"
#define DARVEL_RESIZE "Resize"

#ifdef __cplusplus
}
#endif

#endif
