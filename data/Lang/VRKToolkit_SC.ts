<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<!-- The download tool's texts; the English text is the source. -->
<context>
    <name>VRKToolkit</name>
    <message>
        <source>&amp;About VRKToolkit...</source>
        <translation>关于 VRKToolkit(&amp;A)...</translation>
    </message>
    <message>
        <source>About VRKToolkit</source>
        <translation>关于 VRKToolkit</translation>
    </message>
    <message>
        <source>VRKToolkit, Version 1.0</source>
        <translation>VRKToolkit，1.0 版</translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation>通讯端口</translation>
    </message>
    <message>
        <source>File:(*.zq2)</source>
        <translation>文件:(*.zq2)</translation>
    </message>
    <message>
        <source>Station:</source>
        <translation>站号:</translation>
    </message>
    <message>
        <source>Part number:</source>
        <translation>料号:</translation>
    </message>
    <message>
        <source>Program / DV / All section size</source>
        <translation>程序 / DV / 全部分区大小</translation>
    </message>
    <message>
        <source>DH area</source>
        <translation>DH区</translation>
    </message>
    <message>
        <source>MH area</source>
        <translation>MH区</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Generate *.zq2</source>
        <translation>生成 *.zq2</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>联机</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>脱机</translation>
    </message>
    <message>
        <source>Movik Image</source>
        <translation>Movik 映像文件</translation>
    </message>
    <message>
        <source>Please confirm</source>
        <translation>请确认</translation>
    </message>
    <message>
        <source>It will </source>
        <translation>将会执行 </translation>
    </message>
    <message>
        <source>1.Servo off</source>
        <translation>1.伺服关闭</translation>
    </message>
    <message>
        <source>2.P5-39 set to 0</source>
        <translation>2.P5-39 设为 0</translation>
    </message>
    <message>
        <source>3.P5-59 set to 0</source>
        <translation>3.P5-59 设为 0</translation>
    </message>
    <message>
        <source>4.P5-88 set to 0</source>
        <translation>4.P5-88 设为 0</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>DH</source>
        <translation>DH</translation>
    </message>
    <message>
        <source>MH</source>
        <translation>MH</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>保存映像文件</translation>
    </message>
    <message>
        <source>Movik img</source>
        <translation>Movik 映像文件</translation>
    </message>
    <message>
        <source>ID is not match</source>
        <translation>文件识别码不符</translation>
    </message>
    <message>
        <source>Open file error</source>
        <translation>打开文件错误</translation>
    </message>
    <message>
        <source>Allocate memory fail</source>
        <translation>分配内存失败</translation>
    </message>
    <message>
        <source>The Content is error</source>
        <translation>文件内容错误</translation>
    </message>
    <message>
        <source>File format error</source>
        <translation>文件格式错误</translation>
    </message>
    <message>
        <source>CRC error</source>
        <translation>CRC 错误</translation>
    </message>
    <message>
        <source>Version error</source>
        <translation>版本错误</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Fail!</source>
        <translation>失败!</translation>
    </message>
    <message>
        <source>Load %1 ...finished!</source>
        <translation>加载 %1 ...完成!</translation>
    </message>
    <message>
        <source>Machine is not match!</source>
        <translation>机种不符!</translation>
    </message>
    <message>
        <source>The DH section of the image is larger than the one set in the drive, so it would overwrite other sections. Continue?</source>
        <translation>DH区的大小比机器上所设定的大小还大,这样会盖掉其他的分区,确定要继续吗?</translation>
    </message>
    <message>
        <source>No valid data to write!</source>
        <translation>没有可写入的有效数据!</translation>
    </message>
    <message>
        <source>Write data to DUT...</source>
        <translation>写入数据到机器...</translation>
    </message>
    <message>
        <source>Writing "Parameter"...FAIL!</source>
        <translation>写入"参数"...失败!</translation>
    </message>
    <message>
        <source>Writing "Parameter"...</source>
        <translation>写入"参数"...</translation>
    </message>
    <message>
        <source>Writing "Section size configuration"...</source>
        <translation>写入"分区大小设定"...</translation>
    </message>
    <message>
        <source>Writing "DV"...</source>
        <translation>写入"DV"...</translation>
    </message>
    <message>
        <source>Writing "Program"...</source>
        <translation>写入"程序"...</translation>
    </message>
    <message>
        <source>Writing "DH"...</source>
        <translation>写入"DH"...</translation>
    </message>
    <message>
        <source>Writing "MH"...</source>
        <translation>写入"MH"...</translation>
    </message>
    <message>
        <source>Burning and verifying...</source>
        <translation>烧录并验证...</translation>
    </message>
    <message>
        <source>Finished.</source>
        <translation>完成。</translation>
    </message>
    <message>
        <source>Finished!</source>
        <translation>完成!</translation>
    </message>
    <message>
        <source>Read data from DUT...</source>
        <translation>从机器读取数据...</translation>
    </message>
    <message>
        <source>Reading parameter from DUT...</source>
        <translation>从机器读取参数...</translation>
    </message>
    <message>
        <source>Reading "DV" from DUT...</source>
        <translation>从机器读取"DV"...</translation>
    </message>
    <message>
        <source>Reading "Program" from project...</source>
        <translation>从项目读取"程序"...</translation>
    </message>
    <message>
        <source>Reading "DH" from DUT...</source>
        <translation>从机器读取"DH"...</translation>
    </message>
    <message>
        <source>Reading "MH" from DUT...</source>
        <translation>从机器读取"MH"...</translation>
    </message>
    <message>
        <source>Reading finished.</source>
        <translation>读取完成。</translation>
    </message>
    <message>
        <source>The drive did not tell its model.</source>
        <translation>机器未回报其机种。</translation>
    </message>
    <message>
        <source>Saving data to "%1"...</source>
        <translation>保存数据到"%1"...</translation>
    </message>
    <message>
        <source>Port %1:'%2'</source>
        <translation>Port %1:'%2'</translation>
    </message>
    <message>
        <source>%1 - drive adapter</source>
        <translation>%1 - 驱动器转接器</translation>
    </message>
    <message>
        <source>No serial port found: connect the drive's adapter or type the path of its port.</source>
        <translation>找不到串口: 请接上驱动器的转接器, 或输入其端口的路径。</translation>
    </message>
    <message>
        <source>No drive answers on %1.</source>
        <translation>%1 上没有驱动器响应。</translation>
    </message>
    <message>
        <source>%1: the path %2 does not exist.</source>
        <translation>%1: 路径 %2 不存在。</translation>
    </message>
    <message>
        <source>%1: the port %2 cannot be opened (%3).</source>
        <translation>%1: 无法打开端口 %2 (%3)。</translation>
    </message>
    <message>
        <source>The image file is damaged or incomplete: %1</source>
        <translation>映像文件已损坏或不完整: %1</translation>
    </message>
    <message>
        <source>Choose the image file</source>
        <translation>选择映像文件</translation>
    </message>
</context>
</TS>
