; PdfText's one-file installer: the program, its reader control (registered for the whole machine),
; a short README and the licence notices in Program Files\PdfText, a Start-menu shortcut that
; starts in the user's Documents folder, and an Add/Remove Programs entry.
;
; install/CMakeLists.txt runs makensis with:
;   VERSION     x.y.z, the CMake project's version
;   TARGET      x86-unicode for the shipped i686 build; amd64-unicode for the x86_64 build the
;               tests install where 32-bit code is only emulated
;   PROGRAM, CONTROL, README, ICON   files to install or show (absolute paths)
;   NOTICES     an include that defines the InstallNotices and RemoveNotices macros
;   PRODUCT, PUBLISHER, COPYRIGHT, OUTFILE

Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include "${NOTICES}"

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define CONTROL_NAME "pdfreader.dll"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
!if "${TARGET}" == "amd64-unicode"
  ; A 64-bit program and control: the 64-bit folder and registry view, as a 64-bit host expects.
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif
; Over an earlier installation in another folder, install there again.
InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; English first: the version keys above and any language Windows does not match fall back to it.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "TradChinese"

; The control is registered under HKEY_CLASSES_ROOT for every user, and the files go where only
; administrators may write: refuse early rather than fail half-way.
!macro RequireAdmin
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is installed for all users: run this as an administrator." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
!macroend

!macro UseMachineViews
  SetShellVarContext all
!if "${TARGET}" == "amd64-unicode"
  SetRegView 64
!endif
!macroend

Function .onInit
  !insertmacro RequireAdmin
  !insertmacro UseMachineViews
FunctionEnd

Function un.onInit
  !insertmacro RequireAdmin
  !insertmacro UseMachineViews
FunctionEnd

Section "PdfText"
  SetOutPath "$INSTDIR"
  File "/oname=PdfText.exe" "${PROGRAM}"
  File "/oname=${CONTROL_NAME}" "${CONTROL}"
  File "/oname=README.txt" "${README}"
  SetOutPath "$INSTDIR\notices"
  !insertmacro InstallNotices
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ClearErrors
  RegDLL "$INSTDIR\${CONTROL_NAME}"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "The PDF reader control could not be registered." /SD IDOK
    SetErrorLevel 3
    Abort
  ${EndIf}

  ; The program opens 1.pdf in the folder it starts in. The variable is kept unexpanded in the
  ; shortcut, so that the one shortcut for all users starts in each user's own Documents.
  StrCpy $OUTDIR "%USERPROFILE%\Documents"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\PdfText.exe" "" "$INSTDIR\PdfText.exe" 0 \
    SW_SHOWNORMAL "" "${PRODUCT} ${VERSION}"

  WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" '"$INSTDIR\PdfText.exe",0'
  WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" $0
SectionEnd

; Removes exactly what the installer wrote, by name: the folder goes only if nothing else is in it.
Section "Uninstall"
  UnRegDLL "$INSTDIR\${CONTROL_NAME}"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\PdfText.exe"
  Delete "$INSTDIR\${CONTROL_NAME}"
  Delete "$INSTDIR\README.txt"
  !insertmacro RemoveNotices
  RMDir "$INSTDIR\notices"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd
