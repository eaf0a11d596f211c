// The module's plain number constants.

// Factory version policy.
%constant int StrictVersion = 0;
%constant int OldestVersion = 2;
%constant int NewestVersion = 4;
%constant int IgnoreComponent = 32;
%constant int IgnoreSuffixVersion = 64;
%constant int DEFINE_NO_DEPRECATED = 0;
%constant int SCENE_SIZE_MAX = 10000;

// Element roles: the bits of an element type.
%constant unsigned int ProjectRole = Bench::ProjectRole;
%constant unsigned int FilterManagerRole = Bench::FilterManagerRole;
%constant unsigned int FilterGroupRole = Bench::FilterGroupRole;
%constant unsigned int FilterRole = Bench::FilterRole;
%constant unsigned int FactoryRole = Bench::FactoryRole;
%constant unsigned int FilterFactoryRole = Bench::FilterFactoryRole;
%constant unsigned int PanelFactoryRole = Bench::PanelFactoryRole;
%constant unsigned int PluginRole = Bench::PluginRole;
%constant unsigned int FilterPluginRole = Bench::FilterPluginRole;
%constant unsigned int PanelPluginRole = Bench::PanelPluginRole;
%constant unsigned int PinRole = Bench::PinRole;
%constant unsigned int InputPinRole = Bench::InputPinRole;
%constant unsigned int OutputPinRole = Bench::OutputPinRole;
%constant unsigned int RealInputPinRole = Bench::RealInputPinRole;
%constant unsigned int RealOutputPinRole = Bench::RealOutputPinRole;
%constant unsigned int LinkRole = Bench::LinkRole;
%constant unsigned int ExportLinkRole = Bench::ExportLinkRole;
%constant unsigned int PanelRole = Bench::PanelRole;
%constant unsigned int SlideRole = Bench::SlideRole;
%constant unsigned int SharedOutputPinRole = Bench::SharedOutputPinRole;
%constant unsigned int ExportPinRole = Bench::ExportPinRole;
%constant unsigned int ExportOutputPinRole = Bench::ExportOutputPinRole;
%constant unsigned int ExportInputPinRole = Bench::ExportInputPinRole;
%constant unsigned int PropertyRole = Bench::PropertyRole;
%constant unsigned int FilterContainerRole = Bench::FilterContainerRole;
%constant unsigned int PanelContainerRole = Bench::PanelContainerRole;
%constant unsigned int PinContainerRole = Bench::PinContainerRole;
%constant unsigned int MoveableRole = Bench::MoveableRole;
%constant unsigned int PinManagerRole = Bench::PinManagerRole;
%constant unsigned int EmbeddableGroupRole = Bench::EmbeddableGroupRole;

// Running modes.
%constant int UnknownRunningMode = Bench::UnknownRunningMode;
%constant int HostOnlyRunningMode = Bench::HostOnlyRunningMode;
%constant int EmbeddedOnlyRunningMode = Bench::EmbeddedOnlyRunningMode;
%constant int HostAndEmbeddedRunningMode = Bench::HostAndEmbeddedRunningMode;
%constant int MixedRunningMode = Bench::MixedRunningMode;

// Types of the mixins that have no element type of their own.
%constant unsigned int PinManager_Type = Bench::ElementType::PinManagerMixin;
%constant unsigned int PanelManager_Type = Bench::ElementType::PanelManagerMixin;
%constant unsigned int ExportPinElement_Type = Bench::ExportPinRole;

// Input buffer kinds and panel plug-in kinds.
%constant int RealInputPinElement_FifoBuffer = Bench::RealInputPinElement::Fifo;
%constant int RealInputPinElement_LifoBuffer = Bench::RealInputPinElement::Lifo;
%constant int PanelPluginElement_PanelPlugin = Bench::PanelPluginElement::PanelPlugin;
%constant int PanelPluginElement_InterfacePlugin = Bench::PanelPluginElement::ToolPlugin;
%constant int PanelPluginElement_ScriptPlugin = Bench::PanelPluginElement::ScriptEnginePlugin;
