# With OVRAM_LIB_UNITY (scripts/test.sh sets it) each folder's library
# compiles the groups of its sources named below as one compiler run per
# group. A library source is small beside the headers and templates it
# instantiates (the kit's, the records', the standard library's), which a
# group instantiates, compiles and instruments once instead of once per file;
# in the sanitizer builds that is most of a library's compile time.
# Developers' builds leave it off, so a change to one source recompiles only
# that source.
#
# A group is one translation unit, so the names a file keeps to itself (an
# anonymous namespace's `kRequests` table, a helper `FirstWord`) must not
# meet another's in its group; the groups below were checked so, and files
# whose names clash sit in different groups. A file named in no group (every
# new one) compiles alone, so adding a source never breaks a group. To add a
# file to a group, check the group still compiles (-DOVRAM_LIB_UNITY=ON); a
# clash fails with "redefinition of ...". The test files have groups of their
# own, tests/support/UnityBuild.cmake.
option(OVRAM_LIB_UNITY "Compile the groups of library sources of cmake/OvramUnity.cmake" OFF)

# Paths from the top of the tree, a group per string.
set(OVRAM_LIB_UNITY_GROUPS
    "platform/Application.cpp platform/Button.cpp platform/Chart.cpp platform/ChartTemplate.cpp
     platform/ComboBox.cpp platform/Controls.cpp platform/DateTimeControl.cpp
     platform/DeviceContext.cpp"
    "platform/Diagram.cpp platform/Dialog.cpp platform/Edit.cpp platform/FileDialog.cpp
     platform/FrameWindow.cpp platform/FtpClient.cpp platform/ImageList.cpp
     platform/IpAddressControl.cpp"
    "platform/ListView.cpp platform/ListViewExtras.cpp platform/Menu.cpp platform/PictureControl.cpp
     platform/ProgramStart.cpp platform/ProgressControl.cpp platform/Resources.cpp"
    "platform/SliderControl.cpp platform/Sound.cpp platform/SpinControl.cpp platform/Splitter.cpp
     platform/TabControl.cpp platform/TestDriver.cpp platform/ThreadMessages.cpp"
    "platform/TreeView.cpp platform/Window.cpp platform/WindowStacking.cpp"
    "core/DataStore.cpp core/DefinitionFile.cpp core/Dispatcher.cpp core/EntityAddress.cpp
     core/EntityAlarmDef.cpp core/EntityModel.cpp core/EntityNode.cpp core/EntitySkin.cpp"
    "core/FirmwareImage.cpp core/IniFile.cpp core/LocationRecord.cpp core/MapFile.cpp
     core/MapRecord.cpp core/Md5.cpp core/ModelCatalog.cpp core/NeRecord.cpp"
    "core/PathUtil.cpp core/Privilege.cpp core/Profile.cpp core/Settings.cpp core/SkinFile.cpp
     core/SkinImage.cpp core/SkinLayout.cpp core/SkinRender.cpp"
    "core/SkinShape.cpp core/SkinText.cpp core/ThreadMutex.cpp core/UserRecord.cpp
     core/icmp/EchoPacket.cpp core/icmp/FormatEchoReply.cpp core/icmp/IcmpSocket.cpp"
    "core/BitArray.cpp core/DateTime.cpp core/LogFont.cpp core/NetAddress.cpp core/TextCompare.cpp
     core/TextFields.cpp core/TextParse.cpp"
    "core/icmp/IcmpStatus.cpp core/icmp/PingHost.cpp core/icmp/PingOutput.cpp
     core/icmp/PingRequest.cpp core/wire/EmsMsg.cpp core/wire/NetDrvError.cpp"
    "comm/CommLog.cpp comm/DataStoreBridge.cpp comm/EmsCodec.cpp comm/EmsNames.cpp comm/EmsNetDrv.cpp
     comm/EmsPdu.cpp comm/EmsPduLogMask.cpp comm/EmsText.cpp"
    "comm/NetDrv.cpp comm/ReceiveArea.cpp comm/TypedRequest.cpp comm/codecs/AlarmRecords.cpp
     comm/codecs/EmsFamilies.cpp comm/codecs/RecordCodecSupport.cpp"
    "snmp/SnmpAgentLink.cpp snmp/SnmpAlarmPoll.cpp snmp/SnmpBer.cpp snmp/SnmpDataStoreHost.cpp
     snmp/SnmpDrvBinding.cpp snmp/SnmpFamilyForms.cpp snmp/SnmpMessage.cpp snmp/SnmpMessageParser.cpp"
    "snmp/SnmpMgr.cpp snmp/SnmpNetDrv.cpp snmp/SnmpOidOps.cpp snmp/SnmpPduLogHook.cpp
     snmp/SnmpProfileDelete.cpp snmp/SnmpReplyForms.cpp snmp/SnmpReplyFormsBridge.cpp
     snmp/SnmpRequestBuild.cpp"
    "snmp/SnmpPdu.cpp snmp/SnmpReplyFormTables.cpp snmp/SnmpReplyFormsServices.cpp
     snmp/SnmpRequestFrame.cpp snmp/SnmpSendStep.cpp snmp/SnmpSettings.cpp snmp/SnmpTrapListener.cpp
     snmp/SnmpValue.cpp"
    "snmp/SnmpReplyFormsTrunk.cpp snmp/SnmpVarBind.cpp snmp/UdpSocket.cpp"
    "app/AboutDlg.cpp app/AboutView.cpp app/AlarmWarningPage.cpp app/BackupFiles.cpp kit/BaseHost.cpp
     app/BeepThread.cpp app/ClientOptionsDlg.cpp kit/CommWaitDlg.cpp"
    "app/CommandTable.cpp app/ConnectionPage.cpp kit/ControlOps.cpp kit/DateUserString.cpp
     kit/DialogFields.cpp kit/EntityCombos.cpp kit/ExportDlg.cpp app/FrameView.cpp"
    "app/GeoView.cpp app/GroupSearchDlg.cpp app/GroupView.cpp app/IEPicture.cpp app/IndexDlg.cpp
     kit/KDialog.cpp kit/KFormView.cpp kit/KFrameWnd.cpp"
    "kit/KListDialog.cpp kit/KTabDialog.cpp kit/ListColumns.cpp kit/ListCommands.cpp
     kit/ListPresentation.cpp kit/ListRecords.cpp app/LocationCommands.cpp app/LocationDlg.cpp"
    "app/LocationIndicatorDlg.cpp app/LocationListDlg.cpp app/LoginDlg.cpp app/MainFrame.cpp
     app/MainFrameCycle.cpp app/ManagerApp.cpp app/MapSettingDlg.cpp kit/MessageBoxDlg.cpp"
    "app/MainFrameLook.cpp app/ManagerAppLogin.cpp app/ManagerAppSettings.cpp app/MapOptionsPage.cpp
     kit/MessageOps.cpp kit/OrderedChecks.cpp app/PduLogDlg.cpp app/PduPrinters.cpp"
    "kit/PduTraceSuspend.cpp kit/RowColors.cpp kit/SkinDlg.cpp kit/TickRunner.cpp app/TopoView.cpp
     app/TrapRing.cpp app/ViewFrame.cpp"
    "fault_pm/ActiveAlarmEventDlg.cpp fault_pm/AdslCurrentPmDlg.cpp
     fault_pm/AlarmAcknowledgementDlg.cpp fault_pm/AlarmDefinitionDlgs.cpp
     fault_pm/AlarmNotificationTriggerDlgs.cpp
     fault_pm/AlarmPresentation.cpp fault_pm/AlarmSync.cpp"
    "fault_pm/AlarmEventCriteriaDlg.cpp fault_pm/AlarmEventDlg.cpp fault_pm/ChartDlgBase.cpp
     fault_pm/DetailedAlarmEventDlgs.cpp fault_pm/EntityPickers.cpp fault_pm/EntityRangeCombos.cpp
     fault_pm/GraphDlg.cpp fault_pm/RealTimeGraphDlg.cpp"
    "fault_pm/HardwareMonitoringDlgs.cpp fault_pm/Register.cpp fault_pm/TrapLogFilterDlg.cpp
     fault_pm/TrapLogView.cpp fault_pm/TrapSumView.cpp fault_pm/XdslPortSelectionDlg.cpp"
    "fault_pm/HistoryAlarmStatisticsDlgs.cpp fault_pm/HistoryPmDlgs.cpp fault_pm/LongTermPmDlgs.cpp
     fault_pm/NeAlarmIoDlgs.cpp fault_pm/NeAlarmEventLogDlg.cpp fault_pm/PmIntervalListDlg.cpp
     fault_pm/PmLiveDlg.cpp fault_pm/PmRecordRows.cpp"
    "ne/AtmLoopbackOamCellTestingDlg.cpp ne/CascadedManagementDlgs.cpp ne/CommandDlg.cpp
     ne/ConfigBackupFile.cpp ne/DiagnosticPickers.cpp ne/FirmwareCommands.cpp
     ne/FirmwareFileInformationDlg.cpp ne/FrameCommands.cpp"
    "ne/FtpTransfer.cpp ne/IcmpDiagnosticDlg.cpp ne/LocalFileBrowse.cpp ne/NeAutoDiscoveryDlgs.cpp
     ne/NeAutoSyncPage.cpp ne/NeClockHelpers.cpp ne/NeConfigurationBackupDlgs.cpp
     ne/NeConfigurationBackupRestoreDlg.cpp"
    "ne/NeDlg.cpp ne/NeDnsServerSettingDlg.cpp ne/NeFileSystemListDlg.cpp
     ne/NeFirmwareBootPartitionDlg.cpp ne/NeFirmwareUpgradeBackupDlg.cpp ne/NeListDlg.cpp
     ne/NeMib2SystemPage.cpp ne/NePositionPage.cpp"
    "ne/NeFirmwareUpgradeDlg.cpp ne/NeManagementIpPage.cpp ne/NeSecuredHostDlgs.cpp
     ne/NeSecurityPage.cpp ne/NeShdslFirmwareUpgradeDlg.cpp ne/NeSnmpCommunityListDlg.cpp
     ne/NeSnmpListDlg.cpp"
    "ne/NeSnmpCommunitySettingDlg.cpp ne/NeSnmpManagerIpAddressListDlg.cpp ne/NeSwitchSettingDlgs.cpp
     ne/NeSystemTimeDlg.cpp ne/NeTextChecks.cpp ne/NeTimeServerSettingDlg.cpp ne/NeTransferDlg.cpp"
    "ne/NeTimeServerStatusDlg.cpp ne/PingNeFromClientDlg.cpp ne/Register.cpp ne/ServerCheckDlgs.cpp
     ne/Telnet.cpp ne/TelnetTimeoutSettingDlg.cpp ne/TraceRoute.cpp ne/TransferCommands.cpp"
    "ne/TracerouteNeFromClientDlg.cpp ne/UpgradeSettings.cpp"
    "xdsl/AdslLineProfileDlg.cpp xdsl/AdslLineProfileListPage.cpp xdsl/AdslLineProfilePages.cpp
     xdsl/BitsAllocationDlg.cpp xdsl/BoardDlgs.cpp xdsl/BoardRules.cpp xdsl/ConsistencyCheck.cpp
     xdsl/LinePortChoice.cpp"
    "xdsl/AdslLineProfileRules.cpp xdsl/AdslPortDlg.cpp xdsl/FastProvisionListDlg.cpp
     xdsl/FastProvisionPlan.cpp xdsl/LoopDiagnosisDlg.cpp xdsl/LoopResultPages.cpp
     xdsl/LoopTestLogic.cpp xdsl/LoopTestTabDlg.cpp"
    "xdsl/AdslPortListDlg.cpp xdsl/LoopMonitoringDlg.cpp xdsl/LoopTestProgressDlgs.cpp
     xdsl/McastFastProvisionDlgs.cpp xdsl/MulticastChannelPages.cpp xdsl/MulticastChannelRules.cpp
     xdsl/PortProfileChoice.cpp xdsl/RateStatusDlgs.cpp"
    "xdsl/McastFastProvisionPlan.cpp xdsl/MulticastChannelSettingDlg.cpp xdsl/RateStatusRows.cpp
     xdsl/Register.cpp xdsl/SingleEndedLoopTestingDlg.cpp xdsl/ShdslPmThresholdProfileDlgs.cpp
     xdsl/XdslMulticastChannelProfileDlgs.cpp xdsl/XdslProfileDlg.cpp"
    "xdsl/MulticastChannelListDlg.cpp xdsl/ShdslPortDlg.cpp"
    "xdsl/ShdslLineProfileRules.cpp xdsl/SubscriberRegister.cpp xdsl/SubscriberRules.cpp
     xdsl/VcVlanPages.cpp xdsl/VlanMacLimitDlgs.cpp xdsl/VlanMembershipListDlg.cpp
     xdsl/XdslIpTrafficProfileDlgs.cpp xdsl/XdslMulticastServiceProfileDlgs.cpp"
    "bridge/AccessControlDlgs.cpp xdsl/ForwardingBroadcastVlansDlg.cpp bridge/UpstreamCosMappingDlg.cpp
     bridge/DhcpRelayDlgs.cpp bridge/MulticastStatusDlgs.cpp bridge/PortAgentIdDlgs.cpp
     bridge/Register.cpp bridge/SpinSteps.cpp"
    "bridge/ConfiguredFdbDlgs.cpp bridge/LinePortBoxes.cpp bridge/PortSessionListDlgs.cpp
     bridge/PppoeSettingDlg.cpp bridge/RstpDlgs.cpp"
    "bridge/FdbAdmission.cpp bridge/LinkAggregationDlgs.cpp bridge/StatusItemPages.cpp
     bridge/TrunkStatusDlg.cpp bridge/UplinkPorts.cpp"
    "bridge/TrunkPortDlgs.cpp xdsl/VlanBitmapDlgs.cpp"
    "server/ConfigurationVerificationDlg.cpp server/Register.cpp server/users/OperationLogDlgs.cpp
     server/users/Register.cpp server/users/UserAdminCombos.cpp server/users/UserAdminRules.cpp"
    "server/DatabaseBackupDlgs.cpp server/SynchronizeNeProfilesDlg.cpp"
)

# ovram_lib_unity(<target> <folder>): the groups of <folder>/ as the
# library's batches; its other sources compile alone.
function(ovram_lib_unity target folder)
  if(NOT OVRAM_LIB_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  get_target_property(srcs ${target} SOURCES)
  set(n 0)
  foreach(group IN LISTS OVRAM_LIB_UNITY_GROUPS)
    math(EXPR n "${n} + 1")
    separate_arguments(files UNIX_COMMAND "${group}")
    foreach(f IN LISTS files)
      set(src ${CMAKE_SOURCE_DIR}/${f})
      if(f MATCHES "^${folder}/" AND src IN_LIST srcs)
        set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP lib${n})
      endif()
    endforeach()
  endforeach()
endfunction()
